-- The town's zombies of area 1, which teaches the fight: the kinds of m_enemy 1 to 3 with fewer hit
-- points, so that a new player with the starting slingshot's stones and the wood stick clears the area
-- (one stone or blow for the walking one, two for the fast one, three for the fat one). Areas after it use 1 to 3.
INSERT INTO m_enemy (enemy_id, prefub_index, hp, search_range, attack_interval, attack_range, speed, hardness,
    impact_damage, slip_dps, slip_damage_pattern, slip_damage_time_count, start_animation_index, enemy_search_flag,
    score_point, drop_item, drop_probability, move_pattern, hit_stop_max_time, enter_swamp_flag, exit_search_flag,
    before_awake_pattern, awaking_pattern) VALUES
(101, 1, 10, 400, 1500, 80, 100, 1, 6, 0, 0, 0, 0, 1, 100, 1, 30, 0, 300, 1, 0, 2, 0),      -- 町のゾンビ
(102, 1, 15, 450, 1200, 80, 150, 1, 5, 0, 0, 0, 0, 1, 120, 5, 20, 0, 300, 1, 0, 3, 1),      -- 町の足の速いゾンビ
(103, 1, 30, 350, 2000, 90, 70, 3, 12, 0, 0, 0, 0, 1, 200, 6, 30, 0, 400, 0, 0, 2, 0);      -- 町の太ったゾンビ
