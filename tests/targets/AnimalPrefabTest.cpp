/*
 * Checks the animal prefabs against what the hunt code looks up in them by name, tag and child
 * position. One test inspects the loaded prefabs directly, another sends each animal down a lane
 * over a hurdle and kills it, and the last loads a scene with an area for each species. The first
 * two walk the same table of prefabs, so a new species gets both checks from one new row.
 */
#include <gtest/gtest.h>

#include "engine/io/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenPath.h"
#include "support/Harness.h"
#include "targets/AnimalFixture.h"
#include "targets/Area.h"

namespace {

// What differs between species: the prefab's resource path, the object that carries the skin, the
// wounded texture's name without its "Images/" folder, and the name of the hit clip on the root.
struct Kind {
  const char* prefab;
  const char* skin;
  const char* wounded;
  const char* hitSound;
};
const Kind kKinds[] = {
    {"Animals/Deer", "RedDeer", "deerwounded", "Sound/DeerHit"},
    {"Animals/Cheetah", "CheetahBody", "cheetahwounded", "Sound/CheetahHit"},
    {"Animals/Crocodile", "CrocodileBody", "crocodilewounded", "Sound/CrocodileHit"},
    {"Animals/Hippo", "HippoBody", "hippowounded", "Sound/HippoHit"},
    {"Animals/Buffalo", "BuffaloBody", "buffalowounded", "Sound/BuffaloHit"},
};

// Searches depth first and returns the first match, or null; the starting object itself is not
// compared. Each child is tested before its own children, and a whole branch is finished before
// the next sibling.
engine::GameObject* Descendant(engine::GameObject& from, const std::string& name) {
  for (engine::Transform* c : from.transform().children()) {
    if (c->gameObject().name == name) return &c->gameObject();
    if (engine::GameObject* g = Descendant(c->gameObject(), name)) return g;
  }
  return nullptr;
}

// What Enemy, the hunt controller's hit zones and the clip events need of every animal.
TEST(AnimalPrefabTest, EveryAnimalHasTheStructureTheHuntRelies) {
  support::Harness h;
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.prefab);
    engine::GameObject* root = engine::Resources::LoadPrefab(k.prefab);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->name.find("Deer"), std::string::npos);  // hurdles make it jump
    auto* enemy = root->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->skinMeshName, k.skin);
    EXPECT_EQ(enemy->textureName, k.wounded);
    EXPECT_GT(enemy->speed, 0);
    auto* hit = root->GetComponent<engine::AudioSource>();
    // The source and its clip are asserted together because the next line reads through both.
    ASSERT_TRUE(hit && hit->clip);
    EXPECT_EQ(hit->clip->name(), k.hitSound);

    // The model is found by position, so reordering the root's children in a prefab breaks this
    // even when every name is right.
    engine::GameObject& model = root->transform().GetChild(0)->gameObject();
    auto* anim = model.GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    for (const char* clip : {"RunLoop", "Walk", "Jump", "run_death", "Death", "Idle",
                             "IdleAnimation1", "IdleAnimation2", "Eating"})
      EXPECT_NE(anim->GetClip(clip), nullptr) << clip;
    const auto* jump = anim->GetClip("Jump");
    ASSERT_TRUE(jump && !jump->events.empty());
    EXPECT_EQ(jump->events.back().function, "PlayRunAnim");
    // The event sits exactly at the clip's end, so the change back to running comes when the jump
    // has played out, not partway through it.
    EXPECT_FLOAT_EQ(jump->events.back().time, jump->length);
    const auto* runDeath = anim->GetClip("run_death");
    ASSERT_TRUE(runDeath && !runDeath->events.empty());
    EXPECT_EQ(runDeath->events.back().function, "DeerAnimationEvent");
    // std::get throws unless the argument is held as an int, so a 1 stored as a float or a string
    // fails here as well.
    EXPECT_EQ(std::get<int>(runDeath->events.back().arg), 1);
    EXPECT_NE(model.GetComponent<DeerAnimationScript>(), nullptr);
    EXPECT_NE(model.GetComponent<PlayAnim>(), nullptr);
    ASSERT_NE(model.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(model.GetComponent<engine::Rigidbody>()->isKinematic);

    for (const char* zone :
         {"DeerHeadCollider", "DeerNeckCollider", "DeerBodyCollider", "joint18"}) {
      // Searched from the model down, since the zones may sit at any depth in its skeleton.
      engine::GameObject* c = Descendant(model, zone);
      ASSERT_NE(c, nullptr) << zone;
      EXPECT_NE(c->GetComponent<engine::Collider>(), nullptr) << zone;
      EXPECT_EQ(c->tag, "DeerCollider") << zone;
      EXPECT_EQ(c->layer(), 0) << zone;
    }
    engine::GameObject* skin = Descendant(model, k.skin);
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(skin->GetComponent<engine::MeshRenderer>()->mainTexture(), nullptr);

    engine::GameObject& camera = root->transform().GetChild(1)->gameObject();
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_NE(camera.GetComponent<engine::Camera>(), nullptr);
  }
}

// Each animal, spawned by an area onto a path across the hurdle prefab, jumps, lands running,
// and when killed runs its death through to "Death" with the wounded skin.
TEST(AnimalPrefabTest, EveryAnimalJumpsTheHurdleAndDiesThroughItsClips) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.prefab);
    // A new harness for each animal, so areas, hurdles and corpses from the previous one are not
    // in the scene.
    support::Harness h;
    Area* area = nullptr;
    h.BuildScene("Level5", [&](engine::Scene& s) {
      FPS* fps = animals::AddHuntScenery(s);
      engine::GameObject* a = s.CreateObject("Area");
      area = a->AddComponent<Area>();
      area->player = fps;
      engine::GameObject* paths = s.CreateObject("Paths", &a->transform());
      // The lane is 40 units long with the hurdle at its middle. At speed 0.15 an animal covers
      // 0.15 of the lane, 40 * 0.15 = 6 units, each second, and reaches the hurdle after about 20
      // / 6 = 3.3 seconds, inside the 4 allowed below.
      s.CreateObject("Lane", &paths->transform())->AddComponent<engine::TweenPath>()->nodes = {
          {-20, 0, 0}, {20, 0, 0}};
      engine::GameObject* templ =
          s.Instantiate(*engine::Resources::LoadPrefab(k.prefab), &a->transform());
      // The template stays inactive so that it does not run the lane itself; the area sends out
      // copies.
      templ->SetActive(false);
      templ->GetComponent<Enemy>()->speed = 0.15f;  // 6 units per second
      area->enemy_template = templ;
      s.Instantiate(*engine::Resources::LoadPrefab("Hurdle"), {0, 0, 0},
                    engine::EulerToQuat({0, 90, 0}));
    });
    // An area's first wave comes after about two seconds, so three are enough.
    ASSERT_TRUE(h.StepUntil([&] { return !area->enemyArray.empty(); }, 3));
    Enemy& e = *area->enemyArray[0]->GetComponent<Enemy>();
    ASSERT_TRUE(h.StepUntil([&] { return e.animationName == "Jump"; }, 4));
    EXPECT_NEAR(e.transform().position().x, 0, 5);  // the hurdle reaches out to meet big animals
    ASSERT_TRUE(h.StepUntil([&] { return e.animationName == "RunLoop"; }, 2));
    // Running again beyond x = 0 shows that the jump carried it over the hurdle and not back to
    // the near side.
    EXPECT_GT(e.transform().position().x, 0);

    // This flag is static and could hold a value from an earlier kill, so it is set before the
    // hit.
    GameConstants::wasHeadShot = false;
    e.HitMe();
    EXPECT_EQ(e.animationName, "run_death");
    EXPECT_TRUE(animals::AnimOf(e).IsPlaying("run_death"));
    // HitMe starts only "run_death"; "Death" follows through the event at the end of that clip, so
    // this wait covers the clip, its event and the script that receives it.
    ASSERT_TRUE(h.StepUntil([&] { return animals::AnimOf(e).IsPlaying("Death"); }, 1.5));
    engine::GameObject* skin = Descendant(animals::ModelOf(e), k.skin);
    EXPECT_EQ(skin->GetComponent<engine::MeshRenderer>()->mainTexture()->name(),
              std::string("Images/") + k.wounded);
  }
}

// Three seconds leave room for the first wave at about two seconds but not for a second, which
// comes at least five seconds later. One animal per area is therefore expected, and a path
// percentage above zero shows that it has set off.
TEST(AnimalPrefabTest, TheAnimalTestSceneSendsEverySpeciesOut) {
  support::Harness h;
  h.LoadScene("AnimalTest");
  h.StepSeconds(3);
  const auto areas = h.scene().FindObjectsOfType<Area>();
  EXPECT_EQ(areas.size(), 5u);
  for (Area* a : areas) {
    SCOPED_TRACE(a->name());
    ASSERT_EQ(a->enemyArray.size(), 1u);
    EXPECT_GT(a->enemyArray[0]->GetComponent<Enemy>()->pathPercentage, 0);
  }
}

}  // namespace
