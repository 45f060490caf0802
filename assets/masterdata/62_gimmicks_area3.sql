-- The gimmicks of area 3 (see 61_gimmicks_areas_1_2.sql for the columns): the burning backyard of the
-- mall, three fires across its passages, an extinguisher before each, the goal and time-stop lines.
INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, gimmick_id, prefub_index,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, target_pattern_and_id_list,
    canvas_pattern, shadow_flag) VALUES
(3, 4, 1, 1, 1, 1, 38, 38, 0.8, 0.02, 0.8, 0.02, '4/211', 1, 0),
(3, 4, 1, 1, 1, 2, 18, 18, 0.3333, 0.9, 0.6667, 0.98, NULL, 1, 0),
(3, 4, 3, 1, 1, 1, 18, 18, 0.2667, 0.9, 0.7333, 0.98, NULL, 1, 0),
(3, 4, 4, 1, 1, 1, 18, 18, 0.4, 0.9, 0.6, 0.98, NULL, 1, 0),
(3, 4, 5, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(3, 4, 5, 1, 1, 902, 26, 26, 0.3333, 0.86, 0.6667, 0.9, '5/121', 1, 0);

INSERT INTO m_pop_item (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, pop_item_id, mask_flag,
    display_text_flag, pop_position_x, pop_position_y, effect_flag, probability) VALUES
(3, 4, 1, 1, 1, 1, '12', 0, 1, 0.5, 0.4, 0, '100'),
(3, 4, 2, 1, 1, 1, '12', 0, 1, 0.5, 0.55, 0, '100'),
(3, 4, 3, 1, 1, 1, '12', 0, 1, 0.5, 0.45, 0, '100');

INSERT INTO m_serif (serif_id, font_size, serif_list, loop_flag, stop_game_flag) VALUES
(211, 26, '非常口', 0, 0);
