-- Written by tools/stagemap/stagemap.py from stagemaps/area3_boss.txt: change the map and run it again.
-- The decorative parts and walls of area 3: one row per part, anchors as fractions of the
-- canvas width and of the section height.
INSERT INTO m_parts (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, prefub_index, rotation,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, canvas_pattern, image_path,
    shadow_flag, create_start_rank, create_end_rank) VALUES
-- スライムゾンビー 3-0
(3, 0, 1, 1, 1, 1, 3, 0.0, 0.0, -0.1, 1.0, 0.0, 1, NULL, 0, 1, 0),
(3, 0, 1, 1, 1, 2, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(3, 0, 1, 1, 1, 3, 2, 0.0, 0.0, 0.0, 0.0667, 0.9, 1, 'wall', 0, 1, 0),
(3, 0, 1, 1, 1, 4, 2, 0.0, 0.0667, 0.0, 0.2, 0.05, 1, 'wall', 0, 1, 0),
(3, 0, 1, 1, 1, 5, 2, 0.0, 0.8, 0.0, 0.9333, 0.05, 1, 'wall', 0, 1, 0),
(3, 0, 1, 1, 1, 6, 2, 0.0, 0.9333, 0.0, 1.0, 0.9, 1, 'wall', 0, 1, 0),
(3, 0, 1, 1, 1, 7, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0),
(3, 0, 1, 1, 1, 8, 7, 0.0, 0.1, 0.1, 0.1, 0.1, 2, NULL, 1, 1, 0),
(3, 0, 1, 1, 1, 9, 7, 0.0, 0.9, 0.1, 0.9, 0.1, 2, NULL, 1, 1, 0),
(3, 0, 1, 1, 1, 10, 6, 0.0, 0.1667, 0.3, 0.1667, 0.3, 2, NULL, 1, 1, 0),
(3, 0, 1, 1, 1, 11, 6, 0.0, 0.8333, 0.3, 0.8333, 0.3, 2, NULL, 1, 1, 0),
(3, 0, 1, 1, 1, 12, 2, 0.0, 0.4, 0.55, 0.6, 0.6, 1, 'crate', 0, 2, 0),
(3, 0, 1, 1, 1, 13, 7, 0.0, 0.1, 0.85, 0.1, 0.85, 2, NULL, 1, 1, 0),
(3, 0, 1, 1, 1, 14, 7, 0.0, 0.9, 0.85, 0.9, 0.85, 2, NULL, 1, 1, 0),
(3, 0, 1, 1, 1, 15, 4, 0.0, 0.0, 0.95, 1.0, 1.0, 1, 'fence', 0, 1, 0);
