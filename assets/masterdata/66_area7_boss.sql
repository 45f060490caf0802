-- 7-0 スペースゾンビー (Boss7): the last boss in the hall of the castle. Six statues stand along the walls;
-- at each of its thresholds the boss lights one and it turns into an earlier boss: the section-0 row of the
-- statue's number (1 ウォーキングテッド, 2 校長ゾンビー, 3 スライムゾンビー with its fragments 32 to 34 and its
-- regathered form 35, 4 クイーンゾンビー, 5 ドリアン大王, 6 スペースゾンビーJr). Its death ends the game's cycle.

-- The summoned bosses: the earlier bosses' rows, except that they come out of their statues fighting (no
-- entrance of their own: the stage is the last boss's) and see the whole hall.
INSERT INTO m_enemy (enemy_id, prefub_index, hp, search_range, attack_interval, attack_range, speed, hardness,
    impact_damage, slip_dps, slip_damage_pattern, slip_damage_time_count, start_animation_index, enemy_search_flag,
    score_point, drop_item, drop_probability, move_pattern, hit_stop_max_time, enter_swamp_flag, exit_search_flag,
    before_awake_pattern, awaking_pattern) VALUES
(71, 13, 220, 1600, 2000, 120, 90, 4, 12, 0, 0, 0, -1, 1, 3000, -1, 0, 0, 200, 0, 1, 0, 0),  -- ウォーキングテッド（召喚）
(72, 14, 550, 1600, 2000, 120, 90, 4, 22, 0, 0, 0, -1, 1, 4000, -1, 0, 0, 200, 0, 1, 0, 0),  -- 校長ゾンビー（召喚）
(73, 6, 1600, 1600, 2200, 130, 70, 4, 24, 0, 0, 0, -1, 1, 5000, -1, 0, 0, 200, 1, 1, 0, 0),  -- スライムゾンビー（大）（召喚）
(74, 15, 600, 1600, 1800, 130, 100, 4, 26, 0, 0, 0, -1, 1, 6000, -1, 0, 0, 200, 0, 1, 0, 0),  -- クイーンゾンビー（召喚）
(75, 16, 2600, 1600, 1800, 140, 90, 5, 28, 3, 2, 10, -1, 1, 7000, -1, 0, 0, 200, 1, 1, 0, 0),  -- ドリアン大王（召喚）
(76, 17, 3200, 1600, 1600, 140, 110, 5, 30, 0, 0, 0, -1, 1, 8000, -1, 0, 0, 200, 0, 1, 0, 0);  -- スペースゾンビーJr（召喚）

INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, enemy_id,
    pop_position_x, pop_position_y, scale, color_r, color_g, color_b, image_path, lv, pop_probability,
    boss_flag, penalty_pop_flag) VALUES
(7, 0, 1, 1, 1, 1, 28, 0.5, 0.62, 1.0, 255, 255, 255, '28', 1, 100, 1, 0),
(7, 0, 0, 1, 1, 1, 71, 0.5, 0.5, 0.8, 255, 255, 255, '21', 1, 100, 0, 0),
(7, 0, 0, 1, 1, 2, 72, 0.5, 0.5, 0.8, 255, 255, 255, '22', 1, 100, 0, 0),
(7, 0, 0, 1, 1, 3, 73, 0.5, 0.5, 0.8, 255, 255, 255, '23', 1, 100, 0, 0),
(7, 0, 0, 1, 1, 4, 74, 0.5, 0.5, 1.0, 255, 255, 255, '25', 1, 100, 0, 0),
(7, 0, 0, 1, 1, 5, 75, 0.5, 0.5, 0.8, 255, 255, 255, '26', 1, 100, 0, 0),
(7, 0, 0, 1, 1, 6, 76, 0.5, 0.5, 0.8, 255, 255, 255, '27', 1, 100, 0, 0),
(7, 0, 0, 1, 1, 32, 24, 0.5, 0.5, 0.8, 255, 255, 255, '32', 1, 100, 0, 0),
(7, 0, 0, 1, 1, 33, 24, 0.5, 0.5, 0.8, 255, 255, 255, '33', 1, 100, 0, 0),
(7, 0, 0, 1, 1, 34, 24, 0.5, 0.5, 0.8, 255, 255, 255, '34', 1, 100, 0, 0),
(7, 0, 0, 1, 1, 35, 41, 0.5, 0.5, 0.8, 255, 255, 255, '23', 1, 100, 0, 0);

-- The six statues (gimmick 48, statue number = target 16), three on each side of the hall.
INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, gimmick_id, prefub_index,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, target_pattern_and_id_list,
    canvas_pattern, shadow_flag) VALUES
(7, 0, 1, 1, 1, 1, 48, 48, 0.14, 0.78, 0.14, 0.78, '16/1', 2, 1),
(7, 0, 1, 1, 1, 2, 48, 48, 0.86, 0.78, 0.86, 0.78, '16/2', 2, 1),
(7, 0, 1, 1, 1, 3, 48, 48, 0.14, 0.55, 0.14, 0.55, '16/3', 2, 1),
(7, 0, 1, 1, 1, 4, 48, 48, 0.86, 0.55, 0.86, 0.55, '16/4', 2, 1),
(7, 0, 1, 1, 1, 5, 48, 48, 0.14, 0.32, 0.14, 0.32, '16/5', 2, 1),
(7, 0, 1, 1, 1, 6, 48, 48, 0.86, 0.32, 0.86, 0.32, '16/6', 2, 1);
