-- Written by tools/stagemap/stagemap.py from stagemaps/area6_boss.txt: change the map and run it again.
-- The decorative parts and walls of area 6: one row per part, anchors as fractions of the
-- canvas width and of the section height.
INSERT INTO m_parts (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, prefub_index, rotation,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, canvas_pattern, image_path,
    shadow_flag, create_start_rank, create_end_rank) VALUES
-- スペースゾンビーJr 6-0
(6, 0, 1, 1, 1, 1, 3, 0.0, 0.0, -0.1, 1.0, 0.0, 1, NULL, 0, 1, 0),
(6, 0, 1, 1, 1, 2, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(6, 0, 1, 1, 1, 3, 4, 0.0, 0.0, 0.0, 0.2667, 0.05, 1, 'fence', 0, 1, 0),
(6, 0, 1, 1, 1, 4, 4, 0.0, 0.7333, 0.0, 1.0, 0.05, 1, 'fence', 0, 1, 0),
(6, 0, 1, 1, 1, 5, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0),
(6, 0, 1, 1, 1, 6, 2, 0.0, 0.0667, 0.2, 0.1333, 0.25, 1, 'crate', 0, 2, 0),
(6, 0, 1, 1, 1, 7, 2, 0.0, 0.8667, 0.2, 0.9333, 0.25, 1, 'crate', 0, 2, 0),
(6, 0, 1, 1, 1, 8, 2, 0.0, 0.0667, 0.8, 0.1333, 0.85, 1, 'crate', 0, 2, 0),
(6, 0, 1, 1, 1, 9, 2, 0.0, 0.8667, 0.8, 0.9333, 0.85, 1, 'crate', 0, 2, 0),
(6, 0, 1, 1, 1, 10, 2, 0.0, 0.0, 0.95, 1.0, 1.0, 1, 'wall', 0, 1, 0);
