-- The credits of the ending: this game's makers by their roles, under the team's own name (no person is
-- named). A group of display_type 1 shows its names one by one, each resting for its display_time (ms); a
-- group of display_type 2 shows all its names as one line crossing the screen in the sum of their times.
INSERT INTO m_credit_type (type, type_name, display_type) VALUES
(1, '企画・ディレクション', 1),
(2, 'ゲームデザイン', 1),
(3, 'プログラム', 1),
(4, 'グラフィック', 2),
(5, 'サウンド', 1),
(6, 'シナリオ', 1),
(7, 'テストプレイ', 2),
(8, 'スペシャルサンクス', 2),
(9, '制作', 1),
(10, 'そして…', 1);

INSERT INTO m_credit_name (type, sequance_no, credit_name, display_time) VALUES
(1, 1, 'ゾンビー制作委員会', 3000),
(2, 1, 'ゾンビー制作委員会 ゲームデザイン班', 3000),
(3, 1, 'ゾンビー制作委員会 エンジン班', 2500),
(3, 2, 'ゾンビー制作委員会 ゲーム班', 2500),
(3, 3, 'ゾンビー制作委員会 ツール班', 2500),
(4, 1, 'キャラクター班', 3000),
(4, 2, '背景班', 3000),
(4, 3, 'エフェクト班', 3000),
(4, 4, 'UI班', 3000),
(5, 1, 'ゾンビー制作委員会 サウンド班', 3000),
(6, 1, 'ゾンビー制作委員会 シナリオ班', 3000),
(7, 1, 'テストプレイ班', 4000),
(7, 2, 'デバッグ班', 4000),
(8, 1, 'ゾンビ役のみなさん', 4000),
(8, 2, '逃げおくれた町のみなさん', 4000),
(8, 3, 'テストプレイに協力してくれたみなさん', 4000),
(9, 1, 'ゾンビー制作委員会', 3000),
(10, 1, '遊んでくれた あなた', 4000);
