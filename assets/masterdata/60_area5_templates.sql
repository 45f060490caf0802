-- The bird's and the dog's templates (the monkey's is the companion kind's own, index 15).
INSERT INTO m_resources_path (type, id, path) VALUES
(2, 151, 'Templates/S5/Gimmicks/ServantBird'),
(2, 152, 'Templates/S5/Gimmicks/ServantDog');
