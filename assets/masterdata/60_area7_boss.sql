-- Written by tools/stagemap/stagemap.py from stagemaps/area7_boss.txt: change the map and run it again.
-- The decorative parts and walls of area 7: one row per part, anchors as fractions of the
-- canvas width and of the section height.
INSERT INTO m_parts (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, prefub_index, rotation,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, canvas_pattern, image_path,
    shadow_flag, create_start_rank, create_end_rank) VALUES
-- スペースゾンビー 7-0
(7, 0, 1, 1, 1, 1, 3, 0.0, 0.0, -0.1, 1.0, 0.0, 1, NULL, 0, 1, 0),
(7, 0, 1, 1, 1, 2, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(7, 0, 1, 1, 1, 3, 4, 0.0, 0.0, 0.0, 0.4, 0.05, 1, 'fence', 0, 1, 0),
(7, 0, 1, 1, 1, 4, 4, 0.0, 0.6, 0.0, 1.0, 0.05, 1, 'fence', 0, 1, 0),
(7, 0, 1, 1, 1, 5, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0),
(7, 0, 1, 1, 1, 6, 4, 0.0, 0.0, 0.95, 1.0, 1.0, 1, 'fence', 0, 1, 0);
