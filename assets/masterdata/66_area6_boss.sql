-- 6-0 スペースゾンビーJr (Boss6): in the launch hall of the space centre it warps away from a weapon's hit and
-- throws a frame at the player every 7.5 s, every fifth one big.
INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, enemy_id,
    pop_position_x, pop_position_y, scale, color_r, color_g, color_b, image_path, lv, pop_probability,
    boss_flag, penalty_pop_flag) VALUES
(6, 0, 1, 1, 1, 1, 27, 0.5, 0.66, 1.0, 255, 255, 255, '27', 1, 100, 1, 0);
