-- The demo's game data: shell kinds, goods and weapons. The build turns it into the enciphered
-- database "data/gamedata.bin" (and draws a crater brush for every crater id used here).

-- Shell kinds: the default physics (mass 10, gravity factor 70, wind factor 240, air factor 1);
-- hurt is the base damage at the centre of the blast, hurt_radius its reach.
CREATE TABLE BulletData(id, threw, explode, crater, granule, hurt, hurt_radius, bomb_quantity,
  wind_factor, air_factor, gravity_factor, launch_voice, explode_voice, delay, motion_type,
  is_crater, is_rotate, gravity, offsetLeft, offsetRight);
INSERT INTO BulletData VALUES
  (7,   1, 2, 2, 4, 280, 75, 1, 240, 1, 70, 'launch', 'explode', 0, 0, 1, 0, 10, '', ''),
  (71,  1, 2, 1, 4, 200, 60, 1, 240, 1, 70, 'launch', 'explode', 0, 0, 1, 0, 10, '', ''),
  (72,  1, 2, 1, 4, 200, 60, 1, 240, 1, 70, 'launch', 'explode', 0, 0, 1, 0, 10, '', ''),
  (17,  1, 2, 3, 4, 350, 90, 1, 240, 1, 70, 'launch', 'explode', 0, 0, 1, 0, 10, '', ''),
  (1,   1, 2, 1, 4, 100, 50, 1, 240, 1, 70, 'launch', 'explode', 0, 0, 1, 0, 10, '', ''),
  (3,   1, 2, 0, 4,   0, 20, 1, 240, 1, 70, 'launch', 'explode', 0, 0, 0, 0, 10, '', ''),
  (50,  1, 2, 1, 4, 160, 60, 1, 240, 1, 70, 'launch', 'explode', 0, 0, 1, 0, 10, '', ''),
  (381, 1, 2, 1, 4, 150, 50, 1, 240, 1, 70, 'launch', 'explode', 0, 0, 1, 0, 10, '', '');

-- Goods: the cannon (type 1, its shells in property4, elevation range in property5 and 6), the
-- props the fighters may afford (types 10 and 22, cost in property1), and what the fighters'
-- avatars wear (cloth 24, hair 25, face 27; sex_need 1; pic_path names the picture folder
-- "Items/<type>/<sex>/<pic_path>/"): each side its colour, blue for the players (team 0), red
-- for the other side.
CREATE TABLE GoodsData(id, name, type, description, quality, bind_type, max_count, sex_need,
  can_plus, can_compose, can_equip, can_use, damage, armor, atk, def, agi, luk, gold_value,
  fusion_value, property1, property2, property3, property4, property5, property6, property7,
  property8, packing, pic_path, script);
INSERT INTO GoodsData VALUES
  (1001, 'Field cannon', 1, 'The standard cannon', 1, 0, 1, 0, 0, 0, 1, 0, 100, 0, 0, 0, 0, 0,
   100, 0, 0, 0, 0, '7', '15', '75', 0, 0, 1, 'cannon.png', ''),
  (2001, 'Repair kit', 10, 'Adds blood', 1, 0, 9, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 10, 0,
   110, 0, 0, '', '', '', 0, 0, 9, 'repair.png', ''),
  (2002, 'Wings', 22, 'Flies the fighter', 1, 0, 9, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 10, 0,
   150, 0, 0, '', '', '', 0, 0, 9, 'wings.png', ''),
  (3001, 'Blue coat', 24, 'The players'' coat', 1, 0, 1, 1, 0, 0, 1, 0, 0, 10, 0, 0, 0, 0, 10, 0,
   0, 0, 0, '', '', '', 0, 0, 1, 'blue', ''),
  (3002, 'Red coat', 24, 'The other side''s coat', 1, 0, 1, 1, 0, 0, 1, 0, 0, 10, 0, 0, 0, 0, 10, 0,
   0, 0, 0, '', '', '', 0, 0, 1, 'red', ''),
  (3011, 'Blue cap', 25, 'The players'' hair', 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10, 0,
   0, 0, 0, '', '', '', 0, 0, 1, 'blue', ''),
  (3012, 'Red cap', 25, 'The other side''s hair', 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10, 0,
   0, 0, 0, '', '', '', 0, 0, 1, 'red', ''),
  (3021, 'Plain face', 27, 'A face', 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10, 0,
   0, 0, 0, '', '', '', 0, 0, 1, 'plain', '');

-- Weapons: the shell list and the elevation range the fighters aim within.
CREATE TABLE GOLD(ID, bomb, min_angle, max_angle);
INSERT INTO GOLD VALUES (1001, '7|71|72|17', 15, 75);
