-- Candidates of the daily login bonus, days 1 to 4 of each turn. A candidate counts only when the player owns
-- its weapon; every day offers the slingshot stones (1) and the healing potion (32), which the player always
-- has. The count is the base count x the level's login-bonus factor, rounded up.
INSERT INTO m_login_bonus (weapon_id, login_after_day, login_bonus_probability, login_bonus_base_count) VALUES
(1, 1, 60, 100), (32, 1, 30, 5), (12, 1, 10, 50),
(32, 2, 50, 10), (1, 2, 40, 150), (14, 2, 10, 30),
(1, 3, 40, 200), (12, 3, 30, 100), (32, 3, 20, 10), (27, 3, 10, 3),
(16, 4, 30, 100), (32, 4, 40, 15), (1, 4, 30, 300);
