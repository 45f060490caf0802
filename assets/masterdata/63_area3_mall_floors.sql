-- The mall's upper floor on 3-4 燃えるバックヤード: in the first section a gallery on the left (floor 2) over
-- the solid block of the stage map, reached by two escalators side by side from the start's floor: the
-- right one goes up (21, 12 its speed), the left one comes down (template 60, its belt running down). Its
-- top and right edges are invisible walls of the upper floor (which has the side walls beyond the screen's
-- edges in every section, as every floor does); a step (17) runs along its railing.
INSERT INTO m_resources_path (type, id, path) VALUES
(2, 60, 'Templates/S5/Gimmicks/EscalatorDown');

INSERT INTO m_parts (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, prefub_index, rotation,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, canvas_pattern, image_path,
    shadow_flag, create_start_rank, create_end_rank) VALUES
(3, 4, 1, 2, 1, 801, 1, 0.0, 0.0, 0.3, 0.4, 0.75, 1, 'mezzanine', 0, 1, 0),
(3, 4, 1, 2, 1, 802, 3, 0.0, 0.0, 0.75, 0.43, 0.78, 1, NULL, 0, 1, 0),
(3, 4, 1, 2, 1, 803, 3, 0.0, 0.4, 0.3, 0.43, 0.78, 1, NULL, 0, 1, 0),
(3, 4, 1, 2, 1, 811, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(3, 4, 1, 2, 1, 812, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0),
(3, 4, 2, 2, 1, 811, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(3, 4, 2, 2, 1, 812, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0),
(3, 4, 3, 2, 1, 811, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(3, 4, 3, 2, 1, 812, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0),
(3, 4, 4, 2, 1, 811, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(3, 4, 4, 2, 1, 812, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0),
(3, 4, 5, 2, 1, 811, 3, 0.0, -0.1, 0.0, 0.0, 1.0, 1, NULL, 0, 1, 0),
(3, 4, 5, 2, 1, 812, 3, 0.0, 1.0, 0.0, 1.1, 1.0, 1, NULL, 0, 1, 0);

INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, gimmick_id, prefub_index,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, target_pattern_and_id_list,
    canvas_pattern, shadow_flag) VALUES
(3, 4, 1, 1, 1, 801, 21, 21, 0.3, 0.05, 0.3, 0.55, '12/0.25', 1, 0),
(3, 4, 1, 1, 1, 802, 21, 60, 0.1, 0.05, 0.1, 0.55, '12/0.25', 1, 0),
(3, 4, 1, 2, 1, 803, 17, 17, 0.3, 0.3, 0.4, 0.75, NULL, 1, 0);
