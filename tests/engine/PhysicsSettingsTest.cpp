// The project's layer matrix and settings file: what the shipped file says, and what happens
// when the file is missing or bad.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "tests/engine/PhysicsTestSupport.h"

using namespace eng;
using namespace physics_test;
namespace fs = std::filesystem;

namespace {

// The table goes by layer name, so it would still pass if layers were renumbered consistently.
// Only the short list of numbers at the end ties names to fixed layer numbers.
TEST(PhysicsSettings, ShippedMatrixPairs) {
    // The harness has to exist before the first NameToLayer call, because the names come from the
    // settings file it loads.
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    const LayerMatrix& m = h.engine().GetSystem<PhysicsWorld>()->layers();
    struct Pair {
        const char* a;
        const char* b;
        bool touch;
    };
    // This is a sample of the matrix, not all of it, so a pair missing here can change without
    // failing the test. List a pair in one order only, as the loop asks for both.
    const Pair pairs[] = {
        // Characters meet walls and each other on their own floor only.
        {"Player1F", "Wall1F", true},
        {"Player1F", "SideWall1F", true},
        {"Player1F", "BGWall1F", true},
        {"Player1F", "HardGimmick1F", true},
        {"Player1F", "Enemy1F", true},
        {"Player1F", "Wall2F", false},
        {"Player1F", "Enemy2F", false},
        {"Player1F", "Player2F", false},
        {"Enemy2F", "Wall2F", true},
        {"Enemy2F", "BGWall2F", true},
        {"Enemy2F", "BGWall1F", false},
        {"Enemy1F", "Enemy1F", true},
        {"Enemy1F", "Zadova1F", true},
        {"Zadova2F", "Enemy2F", true},
        {"Zadova1F", "Wall1F", true},
        // The caravan walks through the player and through itself.
        {"Player1F", "Zadova1F", false},
        {"Zadova1F", "Zadova1F", false},
        // One weapon layer for both floors; not the player, not background walls.
        {"Weapon", "Enemy1F", true},
        {"Weapon", "Enemy2F", true},
        {"Weapon", "Zadova2F", true},
        {"Weapon", "Wall2F", true},
        {"Weapon", "SideWall1F", true},
        {"Weapon", "HardGimmick2F", true},
        {"Weapon", "HitToBulletOnly", true},
        {"Weapon", "SoftGimmick", true},
        {"Weapon", "Player1F", false},
        {"Weapon", "BGWall1F", false},
        {"Weapon", "Weapon", false},
        // Layers named for what they reach reach exactly that.
        {"HitToCharacterOnly", "Enemy2F", true},
        {"HitToCharacterOnly", "Zadova1F", true},
        {"HitToCharacterOnly", "Weapon", false},
        {"HitToHumanOnly", "Player2F", true},
        {"HitToHumanOnly", "Zadova2F", true},
        {"HitToHumanOnly", "Enemy1F", false},
        {"HitToPlayerOnly", "Player1F", true},
        {"HitToPlayerOnly", "Enemy1F", false},
        {"HitToPlayerOnly", "Zadova1F", false},
        {"HitToEnemyOnly", "Enemy2F", true},
        {"HitToEnemyOnly", "Player1F", false},
        {"HitToBulletOnly", "Player1F", false},
        {"Swamp", "CharaSwamp", true},
        {"Swamp", "Player1F", false},
        {"CharaSwamp", "Wall1F", false},
        // Query-only layers touch nothing; walls never touch walls.
        {"UI", "Player1F", false},
        {"UI", "UI", false},
        {"TouchArea", "Weapon", false},
        {"TouchArea", "Default", false},
        {"Wall1F", "SideWall1F", false},
        // Untouched objects behave as ordinary ones but stay out of the named areas.
        {"Default", "Default", true},
        {"Default", "Player2F", true},
        {"Default", "HitToPlayerOnly", false},
        {"SoftGimmick", "Player2F", true},
        {"SoftGimmick", "Enemy1F", false},
    };
    for (const Pair& p : pairs) {
        int a = LayerMask::NameToLayer(p.a), b = LayerMask::NameToLayer(p.b);
        // A name that does not resolve gives a negative number. ASSERT leaves the test at that
        // point, so such a number is never handed to Collides as a layer.
        ASSERT_GE(a, 0) << p.a;
        ASSERT_GE(b, 0) << p.b;
        // EXPECT lets the loop go on, so one run reports every wrong pair rather than just the
        // first.
        EXPECT_EQ(m.Collides(a, b), p.touch) << p.a << " / " << p.b;
        EXPECT_EQ(m.Collides(b, a), p.touch) << "symmetric: " << p.b << " / " << p.a;
    }
    // The names are the game's layer numbers.
    const std::pair<int, const char*> numbers[] = {
        {5, "UI"},         {8, "Player1F"}, {13, "Zadova2F"}, {20, "Zadova1F"}, {26, "HitToBulletOnly"},
        {30, "TouchArea"}, {31, "BGWall1F"}};
    for (auto& [layer, name] : numbers) EXPECT_EQ(m.LayerName(layer), name);
}

// Checks the same matrix through simulated frames instead of through Collides. The circle of
// radius 10 at x = 10 reaches from 0 to 20 and overlaps the box around the origin in every case,
// so silence can only come from the layers.
TEST(PhysicsSettings, ShippedMatrixDecidesWhatTouches) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    struct Case {
        const char* sensorLayer;
        const char* bodyLayer;
        const char* heard;
    };
    // "E S" is what the sensor's recorder holds after two frames with a pair that meets, and an
    // empty string means it heard nothing.
    for (const Case& c : {Case{"HitToPlayerOnly", "Player1F", "E S"}, Case{"HitToPlayerOnly", "Zadova1F", ""},
                          Case{"Enemy2F", "Player1F", ""}, Case{"Weapon", "Enemy1F", "E S"}}) {
        GameObject* s = Make("Sensor", {0, 0}, LayerMask::NameToLayer(c.sensorLayer));
        Box(s, {50, 50}, true);
        auto* ears = s->AddComponent<Recorder>();
        GameObject* b = Make("Body", {10, 0}, LayerMask::NameToLayer(c.bodyLayer));
        Body(b);
        Circle(b, 10);
        h.Frames(2);
        EXPECT_EQ(ears->kinds(), c.heard) << c.sensorLayer << " / " << c.bodyLayer;
        // Every case uses the same spot. Both objects are destroyed and a frame is run before the
        // next case builds its own, since a leftover body could overlap the new sensor and be
        // heard by it.
        GameObject::Destroy(s);
        GameObject::Destroy(b);
        h.Frames(1);
    }
    // At run time a pair can be switched off for this run.
    Physics2D::IgnoreLayerCollision(8, 21);
    // The pair was switched off as (8, 21) and is asked for as (21, 8), so the switch must work
    // both ways round. The mask of layer 21 must then have lost bit 8, which is the value 256.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(21, 8));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(21) & (1 << 8), 0);
}

// An enemy's hit and attack areas (triggers on the enemy layer, under the enemy's body) pair with
// humans, weapons and the areas that wake on characters, but with no other enemy of their floor: not
// its body, not its areas. The enemies' bodies still push one another.
TEST(PhysicsSettings, EnemyAreasPairWithEveryoneButOtherEnemies) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    struct Case {
        const char* enemyLayer;
        const char* otherLayer;
        bool otherTrigger;
        float distance;         // between the two bodies (solid radius 10 each; the area's radius 55)
        const char* areaHeard;  // by the enemy's area
        bool bodiesMeet;        // the two bodies collide
    };
    // At distance 40 the two circles of radius 10 end at 10 and begin at 30, so they stay apart,
    // while the area of radius 55 covers the other one whole. At 15 the circles overlap, because
    // 10 + 10 is more than 15. That is the only row where the bodies can collide.
    const Case cases[] = {
        {"Enemy1F", "Enemy1F", false, 40, "", false},      // another enemy's body
        {"Enemy1F", "Enemy1F", true, 40, "", false},       // another enemy's area
        {"Enemy2F", "Enemy2F", false, 40, "", false},      // the same upstairs
        {"Enemy2F", "Enemy2F", true, 40, "", false},       //
        {"Enemy1F", "Enemy1F", false, 15, "", true},       // bodies that meet still push
        {"Enemy1F", "Player1F", false, 40, "E S", false},  // as the matrix says for the rest
        {"Enemy1F", "Zadova1F", false, 40, "E S", false},
        {"Enemy2F", "Player2F", false, 40, "E S", false},
        {"Enemy2F", "Zadova2F", false, 40, "E S", false},
        {"Enemy1F", "Weapon", true, 40, "E S", false},
        {"Enemy2F", "Weapon", false, 40, "E S", false},
        {"Enemy1F", "HitToCharacterOnly", true, 40, "E S", false},
        {"Enemy1F", "HitToEnemyOnly", true, 40, "E S", false},
        {"Enemy1F", "Player2F", false, 40, "", false},
        {"Enemy1F", "Enemy2F", false, 40, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enemyLayer) + " / " + c.otherLayer +
                     (c.otherTrigger ? " trigger" : " body") + " at " + std::to_string(c.distance));
        const int enemyLayer = LayerMask::NameToLayer(c.enemyLayer),
                  otherLayer = LayerMask::NameToLayer(c.otherLayer);
        GameObject* enemy = Make("Enemy", {0, 0}, enemyLayer);
        Body(enemy)->SetFreezeRotation(true);
        Circle(enemy, 10);
        auto* bodyEars = enemy->AddComponent<Recorder>();
        // The area is a child of the enemy and gets no body of its own. It has its own recorder,
        // so what the area hears can be told from what the body hears. It also has no Destroy call
        // below, since it hangs from the enemy's transform.
        GameObject* area = Make("HitArea", {0, 0}, enemyLayer, &enemy->transform());
        Circle(area, 55, true);
        auto* areaEars = area->AddComponent<Recorder>();
        GameObject* other = Make("Other", {c.distance, 0}, otherLayer);
        Body(other)->SetFreezeRotation(true);
        Circle(other, 10, c.otherTrigger);
        h.Frames(2);
        EXPECT_EQ(areaEars->kinds(), c.areaHeard);
        // The body's record is searched for "CE", the start of a collision, and not compared
        // whole, so other entries in it do not matter.
        EXPECT_EQ(bodyEars->kinds().find("CE") != std::string::npos, c.bodiesMeet) << bodyEars->kinds();
        GameObject::Destroy(enemy);
        GameObject::Destroy(other);
        h.Frames(1);
    }
}

// Stand-ins carrying the names of the game's component types the shipped role rules name (the
// engine's tests link no game code).
struct RoleBullet : Recorder {};
struct RoleShockWave : Recorder {};
struct RoleHitArea : Recorder {};
struct RoleAttackArea : Recorder {};
ENG_REGISTER_COMPONENT_AS(RoleBullet, "DropBullet");
ENG_REGISTER_COMPONENT_AS(RoleShockWave, "ShockWaveBullet");
ENG_REGISTER_COMPONENT_AS(RoleHitArea, "EnemyHitArea");
ENG_REGISTER_COMPONENT_AS(RoleAttackArea, "EnemyAttackArea");

// A bullet meets the enemies only through their hit areas (the one handler there that reads it);
// every other pair stays as the matrix says.
TEST(PhysicsSettings, RoleRulesPairBulletsWithEnemiesOnlyThroughHitAreas) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The trace prints these as numbers in this order, from None = 0 to AttackArea = 4. The first
    // row reads "Enemy1F body role 0 against shot role 1".
    enum class Role { None, Bullet, ShockWave, HitArea, AttackArea };
    struct Case {
        Role shotRole;
        const char* otherLayer;
        bool otherTrigger;
        Role otherRole;
        bool pair;
    };
    const Case cases[] = {
        {Role::Bullet, "Enemy1F", false, Role::None, false},       // an enemy's body
        {Role::Bullet, "Enemy1F", true, Role::AttackArea, false},  // its attack area
        {Role::Bullet, "Enemy1F", true, Role::HitArea, true},      // its hit area
        {Role::Bullet, "Enemy2F", false, Role::None, false},       // the same upstairs
        {Role::Bullet, "Enemy2F", true, Role::AttackArea, false},
        {Role::Bullet, "Enemy2F", true, Role::HitArea, true},
        {Role::ShockWave, "Enemy1F", false, Role::None, false},
        {Role::ShockWave, "Enemy2F", true, Role::HitArea, true},
        {Role::Bullet, "Zadova1F", false, Role::None, true},  // followers, walls, barriers: as the matrix
        {Role::Bullet, "Wall1F", false, Role::None, true},
        {Role::Bullet, "HitToBulletOnly", true, Role::None, true},
        {Role::None, "Enemy1F", false, Role::None, true},  // other weapons (a swing, a blast, a mine)
        {Role::None, "Enemy1F", true, Role::AttackArea, true},
    };
    // The return type is spelled out because the branches return pointers to different types,
    // which a lambda could not deduce. Each call adds exactly one recorder. None breaks out of the
    // switch and gets a plain Recorder.
    auto addRole = [](GameObject* g, Role r) -> Recorder* {
        switch (r) {
            case Role::Bullet:
                return g->AddComponent<RoleBullet>();
            case Role::ShockWave:
                return g->AddComponent<RoleShockWave>();
            case Role::HitArea:
                return g->AddComponent<RoleHitArea>();
            case Role::AttackArea:
                return g->AddComponent<RoleAttackArea>();
            case Role::None:
                break;
        }
        return g->AddComponent<Recorder>();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.otherLayer) + (c.otherTrigger ? " trigger" : " body") + " role " +
                     std::to_string(static_cast<int>(c.otherRole)) + " against shot role " +
                     std::to_string(static_cast<int>(c.shotRole)));
        GameObject* shot = Make("Shot", {0, 0}, LayerMask::NameToLayer("Weapon"));
        Body(shot)->SetFreezeRotation(true);
        // The shot is a trigger in every row, so a pair that meets is recorded as "E S" whether
        // the other circle is solid or not. The centres are 5 apart and the radii add up to 20, so
        // they overlap in every row.
        Circle(shot, 10, true);
        Recorder* shotEars = addRole(shot, c.shotRole);
        GameObject* other = Make("Other", {5, 0}, LayerMask::NameToLayer(c.otherLayer));
        Body(other)->SetFreezeRotation(true);
        Circle(other, 10, c.otherTrigger);
        Recorder* otherEars = addRole(other, c.otherRole);
        h.Frames(2);
        // Both sides must agree. A contact reported to only one of the two objects fails here.
        EXPECT_EQ(shotEars->kinds(), c.pair ? "E S" : "");
        EXPECT_EQ(otherEars->kinds(), c.pair ? "E S" : "");
        GameObject::Destroy(shot);
        GameObject::Destroy(other);
        h.Frames(1);
    }
}

TEST(PhysicsSettings, RoleRulesAreReadByName) {
    // Starting from the default matrix's own JSON gives a complete, valid document, so the edits
    // below are the only things under test.
    nlohmann::json j = LayerMatrix().ToJson();
    // Layer 9 needs its name before FromJson runs, because the rule refers to the layer by name
    // and an unknown name is rejected, as the first bad rule below shows.
    j["layers"][9] = "Enemy1F";
    j["roleRules"] =
        nlohmann::json::parse(R"([{"roles": ["Shot"], "layers": ["Enemy1F"], "onlyWith": ["Hit"]}])");
    LayerMatrix m = LayerMatrix::FromJson(j, "Physics.json");
    // A role gets a bit by being named in a rule, whether under "roles" or under "onlyWith". A
    // name found in no rule gives 0, the same value that stands for a collider without a role.
    const uint32_t shot = m.RoleBit("Shot"), hit = m.RoleBit("Hit");
    EXPECT_NE(shot, 0u);
    EXPECT_NE(hit, 0u);
    EXPECT_EQ(m.RoleBit("Other"), 0u);
    // The arguments are the roles and layer of one side, then those of the other. A shot on layer
    // 10 against a collider without a role on layer 9 falls under the rule and lacks "Hit", so the
    // pair is refused. With the hit bit on layer 9 it is allowed.
    EXPECT_FALSE(m.RolesPair(shot, 10, 0, 9));
    EXPECT_FALSE(m.RolesPair(0, 9, shot, 10));  // either way round
    EXPECT_TRUE(m.RolesPair(shot, 10, hit, 9));
    EXPECT_TRUE(m.RolesPair(hit, 9, shot, 10));
    EXPECT_TRUE(m.RolesPair(shot, 10, 0, 8));  // other layers as the matrix says
    EXPECT_TRUE(m.RolesPair(0, 10, 0, 9));
    // The bits were taken from m but are used on a matrix read back from its JSON. The round trip
    // must therefore keep the rules and the layer name, and also give each role the same bit.
    EXPECT_TRUE(LayerMatrix::FromJson(m.ToJson(), "again").RolesPair(shot, 10, hit, 9));
    EXPECT_FALSE(LayerMatrix::FromJson(m.ToJson(), "again").RolesPair(shot, 10, 0, 9));
    // In turn: a layer nobody has, a missing "onlyWith", a role that is not a string, and an
    // object where the list should be.
    for (const char* bad :
         {R"([{"roles": ["Shot"], "layers": ["Nobody"], "onlyWith": ["Hit"]}])",
          R"([{"roles": ["Shot"], "layers": ["Enemy1F"]}])",
          R"([{"roles": [3], "layers": ["Enemy1F"], "onlyWith": ["Hit"]}])", R"({"roles": ["Shot"]})"}) {
        j["roleRules"] = nlohmann::json::parse(bad);
        try {
            LayerMatrix::FromJson(j, "Physics.json");
            // Reached only when FromJson returns, so a bad value that is quietly accepted counts
            // as a failure.
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::exception& e) {
            // The message must hold the key in its quotes as well as the file name passed to
            // FromJson, so that whoever edits the settings can find the spot.
            EXPECT_NE(std::string(e.what()).find("\"roleRules\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Physics.json"), std::string::npos) << e.what();
        }
    }
}

TEST(PhysicsSettings, BodiesOnlyPairsAreReadByName) {
    nlohmann::json j = LayerMatrix().ToJson();
    j["layers"][9] = "Enemy1F";
    // The inner array is built explicitly. In plain nested braces, the JSON library would take a
    // pair of strings for a key and its value and make an object of it.
    j["bodiesOnly"] = nlohmann::json::array({nlohmann::json::array({"Enemy1F", "Enemy1F"})});
    LayerMatrix m = LayerMatrix::FromJson(j, "Physics.json");
    // Listing a pair under "bodiesOnly" leaves Collides as it was and turns off only
    // TriggersCollide. Layer 8 against 9 is not listed, so its triggers still pair.
    EXPECT_TRUE(m.Collides(9, 9));
    EXPECT_FALSE(m.TriggersCollide(9, 9));
    EXPECT_TRUE(m.TriggersCollide(9, 8));
    // In turn: an unknown layer name, a pair with one name missing, and a bare string instead of a
    // list of pairs.
    for (const char* bad : {R"([["Enemy1F", "Nobody"]])", R"([["Enemy1F"]])", R"("Enemy1F")"}) {
        j["bodiesOnly"] = nlohmann::json::parse(bad);
        try {
            LayerMatrix::FromJson(j, "Physics.json");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("\"bodiesOnly\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Physics.json"), std::string::npos) << e.what();
        }
    }
}

// Gives each test a small assets folder of its own in the temporary directory. It has no
// Physics.json until write() makes one, so a test can start the engine with a missing, bad or good
// file and leave the shipped one alone.
class PhysicsSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. A folder left behind under the same name does no harm to the setup, as creating
        // it again is no error and the copy overwrites.
        dir_ = fs::temp_directory_path() / ("zombie-physics-settings-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "resources" / "Settings");
        fs::copy_file(fs::path(ZOMBIE_TEST_ASSETS) / "resources" / "Settings" / "Scenes.json",
                      dir_ / "resources" / "Settings" / "Scenes.json", fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // is complete before a harness reads it. Writing again replaces the old text.
        std::ofstream(dir_ / "resources" / "Settings" / "Physics.json") << text;
    }
    /// 32 rows by the rule; row 21 replaced when given.
    static std::string matrixJson(const std::function<bool(int, int)>& touch, const std::string& row21 = "") {
        std::string rows;
        for (int i = 0; i < 32; ++i) {
            std::string r;
            for (int k = 0; k < 32; ++k) r += touch(i, k) ? '1' : '0';
            if (i == 21 && !row21.empty()) r = row21;
            rows += std::string(i ? "," : "") + "\"" + r + "\"";
        }
        return "[" + rows + "]";
    }
    fs::path dir_;
};

TEST_F(PhysicsSettingsFileTest, MissingBadOrLopsidedFilesFallBackToEverythingTouching) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        bool error;
        const char* message;
    };
    auto all = [](int, int) { return true; };
    // 9 ones, a zero and 22 ones make 32 characters, so the row has the right length and its only
    // fault is the zero at index 9.
    std::string lopsided =
        matrixJson(all, std::string(9, '1') + "0" + std::string(22, '1'));  // 21 ignores 9, 9 not 21
    // A missing file is a normal case: it leaves a message but adds no error. Each of the others
    // must add exactly one error and name the file.
    const Case cases[] = {
        {"missing", "", false, "every physics layer touches every layer"},
        {"not JSON", "{\"matrix\": [", true, "not valid JSON"},
        {"short row", "{\"matrix\": " + matrixJson(all, "111") + "}", true,
         "\"matrix\"[21] has 3 characters"},
        {"lopsided", "{\"matrix\": " + lopsided + "}", true, "not symmetric"},
        {"bad gravity", "{\"gravity\": 5, \"matrix\": " + matrixJson(all) + "}", true, "\"gravity\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the file of the case before has to go first. Removing a
        // file that is not there is no error, which the first case relies on.
        fs::remove(dir_ / "resources" / "Settings" / "Physics.json");
        if (!c.text.empty()) write(c.text);
        // The count keeps running through the whole process, so only the difference from here on
        // is compared.
        int errors = Log::ErrorCount();
        ::testing::internal::CaptureStderr();
        std::string log;
        {
            // The settings are read while the harness is being built, so the capture starts before
            // this line and ends right after it. The error count is compared only once the harness
            // is gone.
            HeadlessHarness h(dir_);
            log = ::testing::internal::GetCapturedStderr();
            const LayerMatrix& m = h.engine().GetSystem<PhysicsWorld>()->layers();
            // 21 and 9 is the very pair the lopsided file switches off. Finding it on shows that
            // the rejected matrix was dropped whole and not used in part.
            EXPECT_TRUE(m.Collides(21, 9));
            EXPECT_TRUE(m.Collides(5, 30));
        }
        EXPECT_EQ(Log::ErrorCount(), errors + (c.error ? 1 : 0));
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        if (!c.text.empty()) {
            EXPECT_NE(log.find("Physics.json"), std::string::npos) << "names the file: " << log;
        }
    }
}

TEST_F(PhysicsSettingsFileTest, AGoodFileSetsGravityAndIterations) {
    // The names run from "L0" to "L31", built by a lambda called on the spot. The matrix rule lets
    // two layers touch when both are 21 or neither is, so 21 touches only itself: 21 with 9
    // compares true to false and gives '0'.
    write("{\"gravity\": [0, -981], \"velocityIterations\": 4, \"queriesHitTriggers\": false, \"layers\": [" +
          [] {
              std::string s;
              for (int i = 0; i < 32; ++i) s += std::string(i ? "," : "") + "\"L" + std::to_string(i) + "\"";
              return s;
          }() +
          "], \"matrix\": " + matrixJson([](int a, int b) { return (a == 21) == (b == 21); }) + "}");
    HeadlessHarness h(dir_);
    auto* w = h.engine().GetSystem<PhysicsWorld>();
    EXPECT_EQ(w->settings().gravity, (Vec2{0, -981}));
    EXPECT_EQ(w->settings().velocityIterations, 4);
    // Asked through the static Physics2D call, so the value from the file must reach that
    // interface too and not just the world's settings.
    EXPECT_FALSE(Physics2D::queriesHitTriggers());
    EXPECT_EQ(LayerMask::NameToLayer("L21"), 21);
    EXPECT_FALSE(w->layers().Collides(21, 9));
    EXPECT_TRUE(w->layers().Collides(21, 21));
}

}  // namespace
