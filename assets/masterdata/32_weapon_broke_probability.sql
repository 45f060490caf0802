-- When the breakable melee weapons break. Each damaging hit draws against the row with the first use count
-- above the uses so far (percent); past the last row the weapon breaks for sure.
INSERT INTO m_weapon_broke_probability (weapon_id, use_count, broke_probability, broked_after_weapon_id) VALUES
(2, 30, 1, 3), (2, 60, 3, 3), (2, 100, 10, 3),
(4, 50, 1, 5), (4, 100, 2, 5), (4, 150, 8, 5),
(6, 50, 1, 7), (6, 100, 2, 7), (6, 160, 8, 7),
(8, 80, 1, 9), (8, 150, 2, 9), (8, 250, 6, 9),
(17, 10, 5, 18), (17, 20, 20, 18), (17, 30, 50, 18),
(19, 80, 1, 20), (19, 150, 2, 20), (19, 250, 5, 20),
(21, 100, 1, 22), (21, 200, 2, 22), (21, 300, 5, 22),
(23, 60, 1, 24), (23, 120, 2, 24), (23, 200, 8, 24),
(25, 150, 1, 26), (25, 300, 2, 26), (25, 500, 5, 26);
