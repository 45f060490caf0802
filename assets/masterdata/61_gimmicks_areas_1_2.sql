-- The gimmicks of areas 1 and 2 and what they use: one row per gimmick (section 0 holds the pools that
-- lockers draw from), anchors as fractions of the canvas width and of the section height.
-- gimmick_id and prefub_index: the kind (ConstValue.GimmickId; the template index is the kind).
-- target_pattern_and_id_list: key/value pieces (ConstValue.GimmickTarget): 1 darkness key, 4 text,
-- 5 image, 6 pattern, 9 direction, 12 speed, 13 item row of section 0, 15 flag, 20 count, 21 sound.
-- Images: 101/102 the locker closed/open, 111 the light switch, 121 the goal tape, 131 a dark room.
INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, gimmick_id, prefub_index,
    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, target_pattern_and_id_list,
    canvas_pattern, shadow_flag) VALUES
-- The goal of every numbered stage at the top of its last section, the time-stop line just below it.
(1, 1, 5, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(1, 1, 5, 1, 1, 902, 26, 26, 0.3333, 0.86, 0.6667, 0.9, '5/121', 1, 0),
(1, 2, 5, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(1, 2, 5, 1, 1, 902, 26, 26, 0.2, 0.88, 0.8, 0.92, '5/121', 1, 0),
(1, 3, 5, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(1, 3, 5, 1, 1, 902, 26, 26, 0.2, 0.88, 0.8, 0.92, '5/121', 1, 0),
(1, 4, 5, 1, 1, 901, 32, 32, 0.0, 0.7, 1.0, 0.72, '9/1', 1, 0),
(1, 4, 5, 1, 1, 902, 26, 26, 0.3333, 0.86, 0.6667, 0.9, '5/121', 1, 0),
(2, 1, 5, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(2, 1, 5, 1, 1, 902, 26, 26, 0.3333, 0.8, 0.6667, 0.84, '5/121', 1, 0),
(2, 2, 5, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(2, 2, 5, 1, 1, 902, 26, 26, 0.3333, 0.86, 0.6667, 0.9, '5/121', 1, 0),
(2, 3, 7, 1, 1, 901, 32, 32, 0.0, 0.78, 1.0, 0.8, '9/1', 1, 0),
(2, 3, 7, 1, 1, 902, 26, 26, 0.3333, 0.86, 0.6667, 0.9, '5/121', 1, 0),
(2, 4, 5, 1, 1, 901, 32, 32, 0.0, 0.6, 1.0, 0.62, '9/1', 1, 0),
(2, 4, 5, 1, 1, 902, 26, 26, 0.3333, 0.9, 0.6667, 0.94, '5/121', 1, 0),
-- 校門 2-1: the school's sign at the gate, a word on entering, the sliding gate, and a shelter in the
-- gatehouse that opens only for someone the people inside know.
(2, 1, 1, 1, 1, 1, 38, 38, 0.78, 0.02, 0.78, 0.02, '4/204', 1, 0),
(2, 1, 1, 1, 1, 2, 5, 5, 0.0, 0.3, 1.0, 0.34, '4/205', 1, 0),
(2, 1, 1, 1, 1, 3, 13, 13, 0.4, 0.95, 0.6, 1.0, '5/3,9/4,12/2,6/0,21/4', 1, 0),
(2, 1, 3, 1, 1, 1, 31, 31, 0.1333, 0.55, 0.2667, 0.6, '5/4,21/1', 1, 0),
-- 校舎一階 2-2: a key in the first classroom for the locked door above it; a locker with something in
-- it; the next hall lies dark until its switch by the door is turned on.
(2, 2, 1, 1, 1, 1, 43, 43, 0.3, 0.62, 0.3, 0.62, '4/208', 1, 0),
(2, 2, 1, 1, 1, 2, 38, 38, 0.8, 0.02, 0.8, 0.02, '4/201', 1, 0),
(2, 2, 1, 1, 1, 3, 20, 20, 0.4667, 0.95, 0.6667, 1.0, '21/1', 1, 0),
(2, 2, 2, 1, 1, 1, 12, 12, 0.07, 0.46, 0.07, 0.46, '5/101,5/102,13/1,21/2', 1, 0),
(2, 2, 2, 1, 1, 2, 41, 41, 0.62, 0.85, 0.62, 0.85, '1/1,15/0,5/111', 1, 0),
(2, 2, 2, 1, 1, 3, 1, 1, 0.3333, 0.95, 0.5333, 1.0, '21/1', 1, 0),
(2, 2, 2, 1, 1, 4, 38, 38, 0.85, 0.88, 0.85, 0.88, '4/203', 1, 0),
(2, 2, 3, 1, 1, 1, 14, 14, 0.0, 0.0, 1.0, 1.0, '1/1,15/1,5/131', 3, 0),
-- 体育館 2-3: an equipment locker that stays open, a burning curtain and the extinguisher for it.
(2, 3, 1, 1, 1, 1, 38, 38, 0.8, 0.02, 0.8, 0.02, '4/206', 1, 0),
(2, 3, 3, 1, 1, 1, 25, 25, 0.93, 0.3, 0.93, 0.3, '5/101,5/102,13/1,21/2', 1, 0),
(2, 3, 5, 1, 1, 1, 18, 18, 0.3333, 0.9, 0.6667, 0.98, NULL, 1, 0),
-- 屋上への階段 2-4: a broken switchboard sparking across the stairs, and the roof's key for the last flight.
(2, 4, 3, 1, 1, 1, 36, 36, 0.3, 0.5, 0.7, 0.54, '6/2,8/900', 1, 0),
(2, 4, 2, 1, 1, 1, 43, 43, 0.62, 0.55, 0.62, 0.55, '4/209', 1, 0),
(2, 4, 4, 1, 1, 1, 45, 45, 0.3333, 0.83, 0.6667, 0.85, '20/1,4/210', 1, 0),
(2, 4, 5, 1, 1, 1, 38, 38, 0.2, 0.64, 0.2, 0.64, '4/207', 1, 0);

-- What lockers hold (section 0, drawn by the locker's key 13) and the items lying in the stages.
INSERT INTO m_pop_item (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, pop_item_id, mask_flag,
    display_text_flag, pop_position_x, pop_position_y, effect_flag, probability) VALUES
(2, 2, 0, 1, 1, 1, '6', 0, 1, 0.0, 0.0, 0, '100'),
(2, 3, 0, 1, 1, 1, '5', 0, 1, 0.0, 0.0, 0, '100'),
(2, 2, 4, 1, 1, 1, '5', 0, 1, 0.2, 0.3, 0, '100'),
(2, 3, 4, 1, 1, 1, '12', 0, 1, 0.5, 0.5, 0, '100');

-- The texts of the signs and of the word at the gate.
INSERT INTO m_serif (serif_id, font_size, serif_list, loop_flag, stop_game_flag) VALUES
(201, 26, '職員室', 0, 0),
(203, 26, '停電中', 0, 0),
(204, 24, 'ゾンビー学園', 0, 0),
(205, 30, 'ここがゾンビー学園か….気をつけて進もう', 0, 1),
(206, 26, '体育館', 0, 0),
(207, 26, '屋上', 0, 0),
(208, 30, '職員室のカギを手に入れた！', 0, 1),
(209, 30, '屋上のカギを手に入れた！', 0, 1),
(210, 30, '屋上へのドアはカギがかかっている…', 0, 1);
