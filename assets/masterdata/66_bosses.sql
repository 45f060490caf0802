-- The bosses of areas 1 to 4 on their boss stages (stage 0 of each area), and the rows they create by key.
-- The boss of a boss stage is its pop row with boss_flag 1; its image set is Sprites/S5/Enemys/Enemy_<image>.
--   1-0 ウォーキングテッド (Boss1, grows at half hit points)
--   2-0 校長ゾンビー (Boss2, throws; the stage's second floor, where the player starts)
--   3-0 スライムゾンビー (Boss3Big; section 0 holds its fragments 32, 33, 34 and the regathered slime 35)
--   4-0 クイーンゾンビー (Boss4, section-0 key 0, brought out by the summoning gimmick of section 1)
--   5-0, 6-0, 7-0: see 66_area5_boss.sql, 66_area6_boss.sql, 66_area7_boss.sql
-- A boss stage without a boss row is a data problem (the data check reports it): the stage could not end.
INSERT INTO m_enemy (enemy_id, prefub_index, hp, search_range, attack_interval, attack_range, speed, hardness,
    impact_damage, slip_dps, slip_damage_pattern, slip_damage_time_count, start_animation_index, enemy_search_flag,
    score_point, drop_item, drop_probability, move_pattern, hit_stop_max_time, enter_swamp_flag, exit_search_flag,
    before_awake_pattern, awaking_pattern) VALUES
(41, 6, 700, 800, 2200, 130, 70, 4, 24, 0, 0, 0, -1, 1, 5000, -1, 0, 0, 200, 1, 1, 0, 0),  -- スライムゾンビー（再合体）
(42, 7, 40, 500, 1500, 90, 190, 2, 6, 0, 0, 0, 0, 1, 300, -1, 0, 3, 200, 1, 1, 0, 0);  -- スライムゾンビー（小・赤）: the red fragments are the quick ones

INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, enemy_id,
    pop_position_x, pop_position_y, scale, color_r, color_g, color_b, image_path, lv, pop_probability,
    boss_flag, penalty_pop_flag) VALUES
(1, 0, 1, 1, 1, 1, 21, 0.5, 0.66, 1.0, 255, 255, 255, '21', 1, 100, 1, 0),
(2, 0, 1, 2, 1, 1, 22, 0.5, 0.7, 1.0, 255, 255, 255, '22', 1, 100, 1, 0),
(3, 0, 1, 1, 1, 1, 23, 0.5, 0.62, 1.0, 255, 255, 255, '23', 1, 100, 1, 0),
(3, 0, 0, 1, 1, 32, 24, 0.5, 0.5, 1.0, 255, 255, 255, '32', 1, 100, 0, 0),
(3, 0, 0, 1, 1, 33, 24, 0.5, 0.5, 1.0, 255, 255, 255, '33', 1, 100, 0, 0),
(3, 0, 0, 1, 1, 34, 42, 0.5, 0.5, 1.0, 255, 255, 255, '34', 1, 100, 0, 0),
(3, 0, 0, 1, 1, 35, 41, 0.5, 0.5, 1.0, 255, 255, 255, '23', 1, 100, 1, 0),
(4, 0, 0, 1, 1, 0, 25, 0.5, 0.5, 1.5, 255, 255, 255, '25', 1, 100, 1, 0);
-- The bosses of areas 5 to 7 stand on their own stages: 66_area5_boss.sql, 66_area6_boss.sql, 66_area7_boss.sql.

-- The summoning gimmick of area 4's boss stage: the cocoon in the middle of the field.
INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, gimmick_id, prefub_index,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, target_pattern_and_id_list,
    canvas_pattern, shadow_flag) VALUES
(4, 0, 1, 1, 1, 1, 11, 11, 0.5, 0.6, 0.5, 0.6, '22/1', 1, 0);
