-- The seven normal areas. The bonus area 8 has no row: the set of area ids here is the set of normal areas.
-- bgm_index: ConstValue.BgmIndex (1 Game, 8 KingZombieCastle).
INSERT INTO m_area (area_id, sprite_path, bgm_index, name, zadova_score) VALUES
(1, 'Sprites/S4/Area/area_1', 1, 'はじまりの町', 100),
(2, 'Sprites/S4/Area/area_2', 1, 'ゾンビー学園', 120),
(3, 'Sprites/S4/Area/area_3', 1, 'ショッピングモール', 140),
(4, 'Sprites/S4/Area/area_4', 1, 'のどかな田園', 160),
(5, 'Sprites/S4/Area/area_5', 1, '熱帯植物園', 180),
(6, 'Sprites/S4/Area/area_6', 1, '宇宙センター', 200),
(7, 'Sprites/S4/Area/area_7', 8, 'ゾンビー城', 250);
