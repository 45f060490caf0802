-- 5-0 ドリアン大王 (Boss5): the king of the greenhouse whitens the screen while the player stays near him, and
-- every third hit on him sends out a ring of blinding light.
INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, enemy_id,
    pop_position_x, pop_position_y, scale, color_r, color_g, color_b, image_path, lv, pop_probability,
    boss_flag, penalty_pop_flag) VALUES
(5, 0, 1, 1, 1, 1, 26, 0.5, 0.66, 1.0, 255, 255, 255, '26', 1, 100, 1, 0);
