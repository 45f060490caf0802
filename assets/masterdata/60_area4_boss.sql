-- Written by tools/stagemap/stagemap.py from stagemaps/area4_boss.txt: change the map and run it again.
-- The decorative parts and walls of area 4: one row per part, anchors as fractions of the
-- canvas width and of the section height.
INSERT INTO m_parts (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, prefub_index, rotation,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, canvas_pattern, image_path,
    shadow_flag, create_start_rank, create_end_rank) VALUES
-- クイーンゾンビー 4-0
(4, 0, 1, 1, 1, 1, 3, 0.0, 0.0, -0.1, 1.0, 0.0, 1, NULL, 0, 1, 0),
(4, 0, 1, 1, 1, 2, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(4, 0, 1, 1, 1, 3, 4, 0.0, 0.0, 0.0, 0.2667, 0.05, 1, 'fence', 0, 1, 0),
(4, 0, 1, 1, 1, 4, 4, 0.0, 0.7333, 0.0, 1.0, 0.05, 1, 'fence', 0, 1, 0),
(4, 0, 1, 1, 1, 5, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0),
(4, 0, 1, 1, 1, 6, 5, 0.0, 0.0333, 0.05, 0.0333, 0.05, 2, NULL, 1, 1, 0),
(4, 0, 1, 1, 1, 7, 5, 0.0, 0.9667, 0.05, 0.9667, 0.05, 2, NULL, 1, 1, 0),
(4, 0, 1, 1, 1, 8, 1, 0.0, 0.1333, 0.3, 0.2667, 0.35, 1, 'flowerbed', 0, 1, 0),
(4, 0, 1, 1, 1, 9, 1, 0.0, 0.7333, 0.3, 0.8667, 0.35, 1, 'flowerbed', 0, 1, 0),
(4, 0, 1, 1, 1, 10, 8, 0.0, 0.4667, 0.5, 0.5333, 0.6, 1, 'pond', 0, 1, 0),
(4, 0, 1, 1, 1, 11, 5, 0.0, 0.0333, 0.55, 0.0333, 0.55, 2, NULL, 1, 1, 0),
(4, 0, 1, 1, 1, 12, 5, 0.0, 0.9667, 0.55, 0.9667, 0.55, 2, NULL, 1, 1, 0),
(4, 0, 1, 1, 1, 13, 1, 0.0, 0.1333, 0.8, 0.2667, 0.85, 1, 'flowerbed', 0, 1, 0),
(4, 0, 1, 1, 1, 14, 1, 0.0, 0.7333, 0.8, 0.8667, 0.85, 1, 'flowerbed', 0, 1, 0),
(4, 0, 1, 1, 1, 15, 5, 0.0, 0.0333, 0.9, 0.0333, 0.9, 2, NULL, 1, 1, 0),
(4, 0, 1, 1, 1, 16, 5, 0.0, 0.9667, 0.9, 0.9667, 0.9, 2, NULL, 1, 1, 0),
(4, 0, 1, 1, 1, 17, 4, 0.0, 0.0, 0.95, 1.0, 1.0, 1, 'fence', 0, 1, 0);
