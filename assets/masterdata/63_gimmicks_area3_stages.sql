-- The gimmicks of area 3's first three stages (see 61_gimmicks_areas_1_2.sql for the columns): the goal and
-- the time-stop line at the top of each, and the hatches of the machine-gun spawners (gimmick 39: 20 how
-- many soldiers come out, 3 the section-0 m_pop_enemy row they are made from).
INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, gimmick_id, prefub_index,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, target_pattern_and_id_list,
    canvas_pattern, shadow_flag) VALUES
(3, 1, 5, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(3, 1, 5, 1, 1, 902, 26, 26, 0.3333, 0.86, 0.6667, 0.9, '5/121', 1, 0),
(3, 2, 5, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(3, 2, 5, 1, 1, 902, 26, 26, 0.3333, 0.86, 0.6667, 0.9, '5/121', 1, 0),
(3, 3, 5, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(3, 3, 5, 1, 1, 902, 26, 26, 0.3333, 0.86, 0.6667, 0.9, '5/121', 1, 0),
(3, 1, 2, 1, 1, 1, 39, 39, 0.5, 0.5, 0.5, 0.5, '20/4,3/2', 1, 0),
(3, 2, 4, 1, 1, 1, 39, 39, 0.5, 0.2, 0.5, 0.2, '20/5,3/2', 1, 0),
(3, 3, 3, 1, 1, 1, 39, 39, 0.5, 0.2, 0.5, 0.2, '20/5,3/2', 1, 0);
