-- The three playable characters. Character 1 is owned from the start.
-- Maximum hit points = floor(hp_magnification x the level's hp); speed and weapon factors multiply the
-- level's speed and the weapons' damage (the player choice shows them as 1 to 3 marks).
INSERT INTO m_player (player_id, image_path_profile, image_path_play, default_flag, hp_magnification,
    speed_magnification, weapon_skilled_magnification) VALUES
(1, 'player_1', 'Player1', 1, 1.0, 1.0, 1.0),     -- バランスのいい高校生
(2, 'player_2', 'Player2', 0, 0.85, 1.25, 0.9),   -- 足の速い陸上部員
(3, 'player_3', 'Player3', 0, 1.15, 0.8, 1.2);    -- 力じまんの用務員
