-- The credits of the ending. A group of display_type 1 shows its names one by one, each for its
-- display_time (ms); a group of display_type 2 shows all its names as one line crossing the screen.
INSERT INTO m_credit_type (type, type_name, display_type) VALUES
(1, '企画・ディレクション', 1),
(2, 'プログラム', 1),
(3, 'グラフィック', 2),
(4, 'サウンド', 1),
(5, 'スペシャルサンクス', 2),
(6, 'そして…', 1);

INSERT INTO m_credit_name (type, sequance_no, credit_name, display_time) VALUES
(1, 1, 'ゾンビー制作委員会', 3000),
(2, 1, 'ゾンビー制作委員会 プログラム班', 3000),
(2, 2, 'ゾンビー制作委員会 ツール班', 3000),
(3, 1, 'キャラクター班', 3000),
(3, 2, '背景班', 3000),
(3, 3, 'エフェクト班', 3000),
(4, 1, 'ゾンビー制作委員会 サウンド班', 3000),
(5, 1, 'テストプレイに協力してくれたみなさん', 4000),
(5, 2, 'ゾンビ役のみなさん', 4000),
(6, 1, '遊んでくれた あなた', 4000);
