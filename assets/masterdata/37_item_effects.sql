-- Items lying in the stages of areas 1 and 2, so that every weapon kind can be taken up there, and the
-- templates of the three weapon items that only lie in stages (the laser gun, the shock-wave sword, mines).
-- Anchors are fractions of the canvas width and of the section height; every row is shown with its message.
INSERT INTO m_resources_path (type, id, path) VALUES
(4, 47, 'Templates/S5/Items/LaserGun'),
(4, 48, 'Templates/S5/Items/ShockWaveSword'),
(4, 49, 'Templates/S5/Items/Mine');

INSERT INTO m_pop_item (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, pop_item_id, mask_flag,
    display_text_flag, pop_position_x, pop_position_y, effect_flag, probability) VALUES
-- はじまりの町: bombs and an apple on the first street, the machine gun and mines on the second, the
-- shock-wave sword and the radio on the third, the star and the laser gun before the first boss.
(1, 1, 2, 1, 1, 101, '37', 0, 1, 0.36, 0.45, 0, '100'),
(1, 1, 2, 1, 1, 102, '5', 0, 1, 0.3, 0.42, 0, '100'),
(1, 1, 4, 1, 1, 101, '40', 0, 1, 0.6, 0.4, 0, '100'),
(1, 2, 2, 1, 1, 101, '7', 0, 1, 0.5, 0.5, 0, '100'),
(1, 2, 3, 1, 1, 101, '49', 0, 1, 0.4, 0.45, 0, '100'),
(1, 2, 4, 1, 1, 101, '28', 0, 1, 0.6, 0.5, 0, '100'),
(1, 3, 2, 1, 1, 101, '48', 0, 1, 0.5, 0.45, 0, '100'),
(1, 3, 3, 1, 1, 101, '35', 0, 1, 0.4, 0.5, 0, '100'),
(1, 3, 4, 1, 1, 101, '20', 0, 1, 0.6, 0.5, 0, '100'),
(1, 4, 2, 1, 1, 101, '38', 0, 1, 0.5, 0.45, 0, '100'),
(1, 4, 3, 1, 1, 101, '47', 0, 1, 0.45, 0.5, 0, '100'),
-- ゾンビー学園: potions in the gatehouse yard and mines by the gym.
(2, 1, 2, 1, 1, 101, '41', 0, 1, 0.5, 0.5, 0, '100'),
(2, 3, 2, 1, 1, 101, '49', 0, 1, 0.5, 0.45, 0, '100');

-- The chainsaw and the potions no other item gives (the timed ones and the full one), one each in a stage of
-- areas 2 and 3 (area 1's stages stay as the first clear is walked).
INSERT INTO m_resources_path (type, id, path) VALUES
(4, 50, 'Templates/S5/Items/Chainsaw'),
(4, 51, 'Templates/S5/Items/BattlePortion'),
(4, 52, 'Templates/S5/Items/Fabizombil'),
(4, 53, 'Templates/S5/Items/Elixir'),
(4, 54, 'Templates/S5/Items/Syrup');

INSERT INTO m_pop_item (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, pop_item_id, mask_flag,
    display_text_flag, pop_position_x, pop_position_y, effect_flag, probability) VALUES
(2, 1, 3, 1, 1, 101, '50', 0, 1, 0.5, 0.45, 0, '100'),
(2, 3, 3, 1, 1, 101, '52', 0, 1, 0.5, 0.5, 0, '100'),
(2, 4, 2, 1, 1, 101, '43', 0, 1, 0.5, 0.4, 0, '100'),
(3, 1, 2, 1, 1, 101, '53', 0, 1, 0.5, 0.55, 0, '100'),
(3, 2, 3, 1, 1, 101, '51', 0, 1, 0.5, 0.55, 0, '100'),
(3, 3, 3, 1, 1, 101, '54', 0, 1, 0.5, 0.5, 0, '100');
