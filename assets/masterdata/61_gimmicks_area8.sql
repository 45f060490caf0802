-- The bonus island おにヶ島 (area 8 stage 1): decoys along the paths (kind 44, 5/picture), rows of background
-- figures bobbing at the sides (kind 24, 5/the enemy pictures to pick from), the goal at the top.
INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, gimmick_id, prefub_index,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, target_pattern_and_id_list,
    canvas_pattern, shadow_flag) VALUES
(8, 1, 1, 1, 1, 801, 24, 24, 0.5, 0.72, 0.5, 0.72, '5/1,5/2,5/3', 1, 0),
(8, 1, 2, 1, 1, 801, 44, 44, 0.3, 0.45, 0.3, 0.45, '5/1', 1, 0),
(8, 1, 3, 1, 1, 801, 24, 24, 0.5, 0.72, 0.5, 0.72, '5/11,5/12,5/13', 1, 0),
(8, 1, 4, 1, 1, 801, 44, 44, 0.7, 0.45, 0.7, 0.45, '5/1', 1, 0),
(8, 1, 5, 1, 1, 801, 24, 24, 0.5, 0.72, 0.5, 0.72, '5/21,5/22,5/23', 1, 0),
(8, 1, 6, 1, 1, 801, 44, 44, 0.5, 0.45, 0.5, 0.45, '5/1', 1, 0),
(8, 1, 7, 1, 1, 801, 24, 24, 0.5, 0.72, 0.5, 0.72, '5/1,5/13,5/22', 1, 0),
(8, 1, 8, 1, 1, 801, 44, 44, 0.25, 0.45, 0.25, 0.45, '5/1', 1, 0),
(8, 1, 9, 1, 1, 801, 24, 24, 0.5, 0.72, 0.5, 0.72, '5/2,5/12,5/21', 1, 0),
(8, 1, 10, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(8, 1, 10, 1, 1, 902, 26, 26, 0.3333, 0.86, 0.6667, 0.9, '5/121', 1, 0);
