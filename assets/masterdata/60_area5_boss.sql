-- Written by tools/stagemap/stagemap.py from stagemaps/area5_boss.txt: change the map and run it again.
-- The decorative parts and walls of area 5: one row per part, anchors as fractions of the
-- canvas width and of the section height.
INSERT INTO m_parts (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, prefub_index, rotation,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, canvas_pattern, image_path,
    shadow_flag, create_start_rank, create_end_rank) VALUES
-- ドリアン大王 5-0
(5, 0, 1, 1, 1, 1, 3, 0.0, 0.0, -0.1, 1.0, 0.0, 1, NULL, 0, 1, 0),
(5, 0, 1, 1, 1, 2, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(5, 0, 1, 1, 1, 3, 4, 0.0, 0.0, 0.0, 0.3333, 0.05, 1, 'fence', 0, 1, 0),
(5, 0, 1, 1, 1, 4, 4, 0.0, 0.6667, 0.0, 1.0, 0.05, 1, 'fence', 0, 1, 0),
(5, 0, 1, 1, 1, 5, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0),
(5, 0, 1, 1, 1, 6, 5, 0.0, 0.0333, 0.05, 0.0333, 0.05, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 7, 5, 0.0, 0.9667, 0.05, 0.9667, 0.05, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 8, 1, 0.0, 0.0667, 0.25, 0.2, 0.3, 1, 'flowerbed', 0, 1, 0),
(5, 0, 1, 1, 1, 9, 1, 0.0, 0.8, 0.25, 0.9333, 0.3, 1, 'flowerbed', 0, 1, 0),
(5, 0, 1, 1, 1, 10, 5, 0.0, 0.0333, 0.35, 0.0333, 0.35, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 11, 5, 0.0, 0.9667, 0.35, 0.9667, 0.35, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 12, 8, 0.0, 0.4, 0.5, 0.6, 0.55, 1, 'pond', 0, 1, 0),
(5, 0, 1, 1, 1, 13, 5, 0.0, 0.0333, 0.65, 0.0333, 0.65, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 14, 5, 0.0, 0.9667, 0.65, 0.9667, 0.65, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 15, 1, 0.0, 0.0667, 0.8, 0.2, 0.85, 1, 'flowerbed', 0, 1, 0),
(5, 0, 1, 1, 1, 16, 1, 0.0, 0.8, 0.8, 0.9333, 0.85, 1, 'flowerbed', 0, 1, 0),
(5, 0, 1, 1, 1, 17, 5, 0.0, 0.0333, 0.9, 0.0333, 0.9, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 18, 5, 0.0, 0.4333, 0.9, 0.4333, 0.9, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 19, 5, 0.0, 0.7, 0.9, 0.7, 0.9, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 20, 5, 0.0, 0.9667, 0.9, 0.9667, 0.9, 2, NULL, 1, 1, 0),
(5, 0, 1, 1, 1, 21, 4, 0.0, 0.0, 0.95, 1.0, 1.0, 1, 'fence', 0, 1, 0);
