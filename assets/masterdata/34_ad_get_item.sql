-- What a rewarded video gives by player level: the first row whose user_lv is at or above the level.
-- The healing potion's video count follows the same rows.
INSERT INTO m_ad_get_item (user_lv, weapon_id, count) VALUES
(10, 32, 3), (20, 32, 4), (30, 32, 5), (40, 32, 6), (50, 32, 7),
(60, 32, 8), (70, 32, 9), (80, 32, 10), (90, 32, 11), (99, 32, 12);
