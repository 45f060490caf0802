-- Speech scripts of the speaking stage objects (followers, signboards, talkers, stage texts). serif_list:
-- speeches joined by ',', numbered from 0 (a speaker starts with speech 0); the lines of a speech joined by
-- '.'. An ASCII comma or full stop cannot appear inside a line (the Japanese 、 and 。 can).
-- loop_flag: the speaker repeats by itself; stop_game_flag: shown in the play screen's text window.
INSERT INTO m_serif (serif_id, font_size, serif_list, loop_flag, stop_game_flag) VALUES
(1, 30, '助けて〜！.ゾンビがこわくて動けないの…,ありがとう！.後ろについていくね！', 0, 0),
(2, 30, 'おなかすいた….ママはどこ？,いっしょに行ってくれるの？.やったー！', 0, 0),
(3, 28, 'わしはもう走れん….若いの、たのむぞ,ふぉっふぉっふぉ.まだまだいけるわい', 0, 0),
(4, 30, '先生がゾンビになっちゃった！,助かった〜！.一緒に逃げよう！', 0, 0),
(5, 30, 'この先 ゾンビ多数.注意されたし', 0, 0),
(6, 30, '↑ 体育館,↓ 校門', 0, 0),
(7, 30, 'カギがかかっている….どこかにカギがあるはずだ', 0, 1),
(8, 30, 'な、なんだあの軽トラは！？.とにかく逃げろ！', 0, 1),
(9, 30, '熱いよ〜！.火を消して！,ふう、助かった….ありがとう！', 0, 0),
(10, 26, 'いらっしゃいませ〜.本日ゾンビ特売日です〜', 1, 0),
(11, 30, 'きびだんごをお供にあげると.いっしょに戦ってくれるぞ！', 0, 1),
(12, 30, 'ワン！.ワンワン！,クゥ〜ン', 0, 0),
(13, 30, 'この先 玉座の間.関係者以外立ち入り禁止', 0, 0),
(14, 28, '管制室より.ゾンビー信号を受信中…', 1, 0),
(15, 30, '沼に入ると.動きがおそくなるぞ', 0, 0);

-- The last boss's lines at its defeat, by circling rank: for each line position the line written for the
-- highest rank not above the player's.
INSERT INTO m_boss_7_serif (serif_index, circling_rank, serif) VALUES
(1, 1, 'ぐぬぬ…わしが負けるとは…'),
(2, 1, 'だがゾンビーは何度でもよみがえる…'),
(3, 1, '次は…こうはいかんぞ…'),
(1, 2, 'またお前か！しつこいやつめ…'),
(2, 3, 'ここまで強くなるとは…もう止められん…'),
(3, 5, 'もう勘弁してくれ…わしの負けじゃ…');
