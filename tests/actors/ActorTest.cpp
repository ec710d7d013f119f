// The animated actor: actor files (including broken ones), aliases, list
// play, the finished callback and the queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ActorTestFiles.h"
#include "WatchedNode.h"

#include "actors/Actor.h"
#include "vl/gaf/GafObject.h"

namespace {

using actortest::ActorFixture;

// Timing in these tests follows from the sample animation: it has 12 frames, numbered 0 to 11, and
// two step() calls move it on by one. Of its sequences, s_over covers frames 1 to 3, s_happy 2 to
// 4 and s_walk 8 and 9.
class ActorTest : public ActorFixture {
protected:
    // Once added, the scene keeps the actor alive and it takes part in step(). The same pointer
    // comes back so that creation and adding fit on one line.
    Actor* addActor(Actor* actor) {
        m_scene->addChild(actor);
        return actor;
    }
    Actor* aliasActor(const std::string& aliases = actortest::kCharacterAliases) {
        Actor* actor = Actor::createWithGafConfigFile(actorFile("hero", aliases));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a function that returns a pointer.
        EXPECT_NE(actor, nullptr);
        return addActor(actor);
    }
};

TEST_F(ActorTest, ActorFileSetsUpTheActor) {
    const std::string path = tempDir().write("res/json/full.json", R"({
        "key": "jiqi", "gafFile": "res/chars/hero.gaf",
        "sequenceAlias": [{"alias": "standby", "sequence": "s_wait"}, {"alias": "bomp", "sequence": "s_jump"},
                          {"alias": "standby", "sequence": "s_idle"}],
        "scaleFactor": 0.5, "posX": 12, "posY": -7, "size": {"w": 300, "h": 200}, "offset": {"x": 4, "y": -9},
        "unknown": [1, 2, 3]})");
    Actor* actor = Actor::createWithGafConfigFile(path);
    ASSERT_NE(actor, nullptr);
    // The message after << is evaluated only when the check fails, so lines()[0] isn't touched
    // while the log is empty. The check also shows that the unknown member is passed over without
    // a log line.
    EXPECT_TRUE(log().lines().empty()) << log().lines()[0];
    EXPECT_EQ(actor->getKey(), "jiqi");
    EXPECT_EQ(actor->getGafFile(), "res/chars/hero.gaf");
    // A repeated alias keeps its first pair.
    EXPECT_EQ(actor->getSequenceAliasMap(),
              (std::map<std::string, std::string>{{"bomp", "s_jump"}, {"standby", "s_wait"}}));
    EXPECT_FLOAT_EQ(actor->getScaleFactor(), 0.5f);
    EXPECT_EQ(actor->getPosAtNode(), vl::Vec2(12.f, -7.f));
    EXPECT_EQ(actor->getActorSize(), vl::Size(300.f, 200.f));
    // The size from the file becomes the node's content size as well.
    EXPECT_EQ(actor->getContentSize(), vl::Size(300.f, 200.f));
    EXPECT_EQ(actor->getOffset(), vl::Vec2(4.f, -9.f));
    // posX and posY place the animation inside the actor. The actor itself stays at the origin for
    // the game to position.
    EXPECT_EQ(actor->getPosition(), vl::Vec2::ZERO);

    vl::GafObject* object = actor->getGafObject();
    ASSERT_NE(object, nullptr);
    // Scale and position from the file land on this child object, not on the actor, so they add to
    // whatever the game later sets on the actor itself.
    EXPECT_EQ(object->getParent(), actor);
    EXPECT_EQ(object->getLocalZOrder(), 10);
    EXPECT_EQ(object->getAnchorPoint(), vl::Vec2::ZERO);
    EXPECT_FLOAT_EQ(object->getScale(), 0.5f);
    EXPECT_EQ(object->getPosition(), vl::Vec2(12.f, -7.f));
    // With aliases the animation waits for a play call.
    EXPECT_FALSE(actor->IsAnimationRunning());
    // The animation's own size of 100 x 50, affected neither by the scale factor of 0.5 nor by the
    // 300 x 200 given as "size".
    EXPECT_EQ(actor->getActorContentSize(), vl::Size(100.f, 50.f));
    // The asset comes from the shared cache, whose key is the path exactly as the actor file
    // spells it.
    EXPECT_EQ(actor->getGafAsset(), GafAssetCache::getInstance()->getGafAssetForKey("res/chars/hero.gaf"));
}

// One mistake for an otherwise good actor file. The logged key can differ from the replaced
// member: for a bad width inside "size" the line names "w".
struct WrongTypeCase {
    const char* member;  // the JSON that replaces a well-typed member
    const char* key;     // the key the log line names
};

// Numbers in quotes are not converted, and a fraction is refused where a whole number is expected.
// A "size" with only "w" counts as wrong and is logged, whereas an "offset" with only "x" is
// dropped silently, as the test for partial members shows.
const WrongTypeCase kWrongTypes[] = {
    {R"("key": 5)", "key"},
    {R"("sequenceAlias": {"alias": "a", "sequence": "s_wait"})", "sequenceAlias"},
    {R"("sequenceAlias": [{"alias": 1, "sequence": "s_wait"}, {"alias": "walk", "sequence": "s_walk"}])", "alias"},
    {R"("sequenceAlias": ["walk", {"alias": "walk", "sequence": "s_walk"}])", "sequenceAlias[0]"},
    {R"("sequenceAlias": [{"alias": "wait"}, {"alias": "walk", "sequence": "s_walk"}])", "sequenceAlias[0]"},
    {R"("scaleFactor": "2")", "scaleFactor"},
    {R"("posX": 1.5)", "posX"},
    {R"("posY": "3")", "posY"},
    {R"("size": {"w": "1", "h": 2})", "w"},
    {R"("size": [1, 2])", "size"},
    {R"("size": {"w": 10})", "size"},
    {R"("offset": {"x": 1.5, "y": 2})", "x"},
    {R"("offset": "1,2")", "offset"},
};

TEST_F(ActorTest, WrongTypesAreIgnoredWithOneLineEach) {
    // Each row writes its text to the same path, so the actor file has to be read afresh every
    // time. A result remembered by path would repeat the first row's mistake.
    for (const WrongTypeCase& c : kWrongTypes) {
        SCOPED_TRACE(c.member);
        log().clear();
        const std::string path = tempDir().write("res/json/wrong.json",
                                                 std::string(R"({"gafFile": "res/chars/hero.gaf", )") + c.member + "}");
        Actor* actor = Actor::createWithGafConfigFile(path);
        ASSERT_NE(actor, nullptr);
        // Fatal, because the next checks index the first line. Exactly one line also means that a
        // broken member doesn't set off further messages.
        ASSERT_EQ(log().lines().size(), 1u);
        // The line has to name both the file and the key in quotes, so that someone editing actor
        // files can find the place.
        EXPECT_NE(log().lines()[0].find(path), std::string::npos) << log().lines()[0];
        EXPECT_NE(log().lines()[0].find(std::string("\"") + c.key + "\""), std::string::npos) << log().lines()[0];
        // The defaults stay; the animation is there all the same.
        EXPECT_EQ(actor->getKey(), "");
        // The wrong member is skipped as a whole: {"w": "1", "h": 2} leaves the size at zero and
        // doesn't apply the good height.
        EXPECT_FLOAT_EQ(actor->getScaleFactor(), 1.f);
        EXPECT_EQ(actor->getPosAtNode(), vl::Vec2::ZERO);
        EXPECT_EQ(actor->getActorSize(), vl::Size::ZERO);
        EXPECT_EQ(actor->getOffset(), vl::Vec2::ZERO);
        EXPECT_NE(actor->getGafObject(), nullptr);
        // Well-typed alias pairs next to a broken one still count.
        if (std::string(c.member).find("\"walk\", \"sequence\"") != std::string::npos) {
            EXPECT_EQ(actor->getSequenceAliasMap().size(), 1u);
            EXPECT_EQ(actor->getSequenceAliasMap().count("walk"), 1u);
        }
    }
}

TEST_F(ActorTest, OptionalMembersMayBeNullOrPartial) {
    // null stands for "not given": the key, the alias list and the size fall back to their
    // defaults without a log line.
    const std::string path = tempDir().write("res/json/partial.json", R"({"key": null, "gafFile": "res/chars/hero.gaf",
        "sequenceAlias": null, "size": null, "offset": {"x": 5}, "scaleFactor": 2, "posX": 3, "posY": 4,
        "ScaleFactor": 9, "POSX": 9, "Size": {"w": 9, "h": 9}})");
    Actor* actor = Actor::createWithGafConfigFile(path);
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(log().lines().empty());
    // "offset" with only "x" is not applied.
    EXPECT_EQ(actor->getOffset(), vl::Vec2::ZERO);
    // An integer is a number too; keys differing in case are someone else's.
    EXPECT_FLOAT_EQ(actor->getScaleFactor(), 2.f);
    EXPECT_EQ(actor->getPosAtNode(), vl::Vec2(3.f, 4.f));
    EXPECT_EQ(actor->getActorSize(), vl::Size::ZERO);
    EXPECT_TRUE(actor->getSequenceAliasMap().empty());
}

// Everything an actor offers, on an actor that has no animation: nothing
// happens and nothing breaks.
void expectInert(Actor* actor) {
    // A fatal failure leaves only this helper, not the test that called it, but it does prevent
    // the calls below on a null actor.
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getGafObject(), nullptr);
    EXPECT_EQ(actor->getGafAsset(), nullptr);
    bool done = false;
    actor->playWithSequenceAliasName("wait", true);
    // There is nothing to play, so the list must not count as finished at once: `done` has to stay
    // false and no "sequence" timer may be left running.
    actor->playWithSequenceAliasName({"wait", "walk"}, true, 1, false, [&] { done = true; });
    actor->setAnimationFinishedPlayDelegate([&] { done = true; }, false);
    actor->start();
    actor->stop();
    actor->setScaleFactor(3.f);
    actor->setPosAtNode({5.f, 5.f});
    actor->setGafObjVisible(false);
    EXPECT_FALSE(actor->IsAnimationRunning());
    EXPECT_FALSE(actor->getAnimRunning("wait"));
    EXPECT_EQ(actor->getCurAnimName(), "");
    EXPECT_EQ(actor->getActorContentSize(), vl::Size::ZERO);
    EXPECT_FALSE(actor->isScheduled("sequence"));
    EXPECT_FALSE(done);
}

// The text is a std::string because one case contains a NUL, at which a plain C string would end.
struct ParseErrorCase {
    std::string text;   // the actor file
    const char* error;  // the parser's message, as logged
};

// Each text breaks one rule of the parser: a trailing comma, empty input, a missing colon or
// comma, or something after the root value. Nesting is cut off at a fixed depth of 512, so the
// 100000 brackets end in an error message and not in a stack overflow.
const ParseErrorCase kParseErrors[] = {
    {R"({"gafFile": "res/chars/hero.gaf",)", "Missing a name for object member."},
    {"", "The document is empty."},
    {R"({"gafFile" "res/chars/hero.gaf"})", "Missing a colon after a name of object member."},
    {R"({"gafFile": "res/chars/hero.gaf" "key": "a"})", "Missing a comma or '}' after an object member."},
    {R"({"gafFile": "res/chars/hero.gaf"} {})", "The document root must not be followed by other values."},
    // Hostile files: nesting that would overflow a recursive parser, text after
    // a NUL, a byte-order mark missing its first byte.
    {std::string(100000, '[') + std::string(100000, ']'), "Nesting deeper than 512 levels."},
    {std::string(R"({"gafFile": "res/chars/hero.gaf"})") + std::string(1, '\0') + "{",
     "The document root must not be followed by other values."},
    {"\xBB\xBF{}", "Invalid value."},
};

TEST_F(ActorTest, ActorFileThatDoesNotParseGivesAnActorWithoutAnimation) {
    for (const ParseErrorCase& c : kParseErrors) {
        // Cut to 60 characters because one of the texts is 200000 characters long.
        SCOPED_TRACE(c.text.substr(0, 60));
        log().clear();
        const std::string path = tempDir().write("res/json/bad.json", c.text);
        Actor* actor = Actor::createWithGafConfigFile(path);
        ASSERT_EQ(log().lines().size(), 1u);
        // Compared whole, since the wording, the parser's message and the path in brackets
        // together are what this test pins down.
        EXPECT_EQ(log().lines()[0], "GetParseError " + std::string(c.error) + " (" + path + ")");
        expectInert(addActor(actor));
        // Being inert also means getting through frames in the scene, not just surviving direct
        // calls.
        step(10);
    }
}

// Three ways to end up without an animation although no syntax error is involved: no file, a root
// that isn't an object, and a "gafFile" that isn't a string. Each still gives an actor, so callers
// needn't handle nullptr, and each is logged.
TEST_F(ActorTest, MissingOrOddActorFilesGiveAnActorWithoutAnimation) {
    expectInert(addActor(Actor::createWithGafConfigFile("res/json/none.json")));
    EXPECT_TRUE(log().contains("res/json/none.json: not found"));
    log().clear();
    expectInert(addActor(Actor::createWithGafConfigFile(tempDir().write("res/json/array.json", "[1, 2]"))));
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_NE(log().lines()[0].find("array.json"), std::string::npos);
    log().clear();
    expectInert(addActor(Actor::createWithGafConfigFile(tempDir().write("res/json/nogaf.json", R"({"gafFile": 3})"))));
    EXPECT_TRUE(log().contains("\"gafFile\""));
}

TEST_F(ActorTest, MissingGafFileGivesAnActorWithoutAnimation) {
    Actor* actor = Actor::createWithGafFile("res/chars/none.gaf", true);
    expectInert(addActor(actor));
    // The actor keeps the requested path even though nothing was loaded from it.
    EXPECT_EQ(actor->getGafFile(), "res/chars/none.gaf");
    // A failed load leaves no entry behind in the cache.
    EXPECT_EQ(GafAssetCache::getInstance()->getCachedAssetCount(), 0u);
}

TEST_F(ActorTest, WithoutAliasesTheAnimationRunsAtOnce) {
    // Actor file without "sequenceAlias": the whole timeline once.
    Actor* once = addActor(Actor::createWithGafConfigFile(actorFile("plain", "")));
    ASSERT_NE(once->getGafObject(), nullptr);
    EXPECT_TRUE(once->IsAnimationRunning());
    EXPECT_FALSE(once->isLooped());
    // .gaf path, looped: runs and starts over.
    Actor* looped = addActor(Actor::createWithGafFile("res/chars/hero.gaf", true));
    int loops = 0;
    // Called when the animation wraps round, so `loops` counts restarts and not the first start.
    looped->getGafObject()->setAnimationStartedNextLoopDelegate([&](vl::GafObject*) { ++loops; });
    EXPECT_TRUE(looped->IsAnimationRunning());
    // Both objects share one asset.
    EXPECT_EQ(once->getGafAsset(), looped->getGafAsset());

    step(24);  // 12 animation frames: the whole timeline
    EXPECT_FALSE(once->IsAnimationRunning());
    // An animation that has run out rests on its last frame, 11, and doesn't go back to the first.
    EXPECT_EQ(once->getGafObject()->getCurrentFrameIndex(), 11u);
    EXPECT_TRUE(looped->IsAnimationRunning());
    // The twelfth frame change takes the looped one from frame 11 back to the start of the
    // timeline, which is its first wrap.
    EXPECT_EQ(loops, 1);
}

TEST_F(ActorTest, CopyTakesAliasesAndWaitsForAPlayCall) {
    Actor* source = aliasActor();
    // Set in code after loading, to show that a copy doesn't take over the source's size.
    source->setSize({10.f, 10.f});
    Actor* copy = addActor(Actor::createWithActor(source, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSequenceAliasMap(), source->getSequenceAliasMap());
    // The asset is shared, but each actor has its own object, so the copy can play independently
    // of its source.
    EXPECT_EQ(copy->getGafAsset(), source->getGafAsset());
    EXPECT_NE(copy->getGafObject(), source->getGafObject());
    EXPECT_EQ(copy->getActorSize(), vl::Size::ZERO);  // size is not copied
    EXPECT_TRUE(copy->isLooped());
    EXPECT_FALSE(copy->IsAnimationRunning());
    // Four steps would be two animation frames if the copy were playing. It stays on frame 0
    // because it has aliases and nothing has been played yet.
    step(4);
    EXPECT_EQ(copy->getGafObject()->getCurrentFrameIndex(), 0u);

    // Placement comes along; the key and the offset stay the source's own.
    Actor* placed = Actor::createWithGafConfigFile(
        tempDir().write("res/json/placed.json", R"({"key": "k", "gafFile": "res/chars/hero.gaf", "scaleFactor": 0.5,
            "posX": 7, "posY": -3, "offset": {"x": 4, "y": 5}, "sequenceAlias": [{"alias": "walk", "sequence": "s_walk"}]})"));
    Actor* placedCopy = addActor(Actor::createWithActor(placed, false));
    EXPECT_EQ(placedCopy->getGafFile(), "res/chars/hero.gaf");
    EXPECT_FLOAT_EQ(placedCopy->getScaleFactor(), 0.5f);
    EXPECT_EQ(placedCopy->getPosAtNode(), vl::Vec2(7.f, -3.f));
    // The copied placement must also reach the new animation object. Copying just the actor's own
    // values would leave the picture at full size in the wrong place.
    EXPECT_FLOAT_EQ(placedCopy->getGafObject()->getScale(), 0.5f);
    EXPECT_EQ(placedCopy->getGafObject()->getPosition(), vl::Vec2(7.f, -3.f));
    EXPECT_EQ(placedCopy->getKey(), "");
    EXPECT_EQ(placedCopy->getOffset(), vl::Vec2::ZERO);
    EXPECT_FALSE(placedCopy->isLooped());
    // A null source is allowed and gives nullptr.
    EXPECT_EQ(Actor::createWithActor(nullptr, false), nullptr);

    // A copy of an actor without aliases runs the whole timeline, looping.
    Actor* plain = addActor(Actor::createWithGafFile("res/chars/hero.gaf"));
    Actor* plainCopy = addActor(Actor::createWithActor(plain, true));
    EXPECT_TRUE(plainCopy->IsAnimationRunning());
    EXPECT_TRUE(plainCopy->getGafObject()->isLooped());
}

TEST_F(ActorTest, PlayingAnAlias) {
    Actor* actor = aliasActor();
    actor->playWithSequenceAliasName("walk", true);
    vl::GafObject* object = actor->getGafObject();
    EXPECT_TRUE(actor->IsAnimationRunning());
    // No step() in between: a play call moves to the sequence's first frame at once.
    EXPECT_EQ(object->getCurrentFrameIndex(), 8u);
    EXPECT_TRUE(object->isLooped());
    // The question is asked by alias, not by sequence name, and an alias that isn't in the table
    // is simply not running.
    EXPECT_TRUE(actor->getAnimRunning("walk"));
    EXPECT_FALSE(actor->getAnimRunning("wait"));
    EXPECT_FALSE(actor->getAnimRunning("nope"));

    // An alias that isn't in the table changes nothing.
    actor->playWithSequenceAliasName("nope", false);
    EXPECT_EQ(object->getCurrentSequenceName(), "s_walk");

    actor->stop();
    EXPECT_FALSE(actor->IsAnimationRunning());
    step(4);
    // Four steps would have been two frames. stop() holds the animation where it is.
    EXPECT_EQ(object->getCurrentFrameIndex(), 8u);
    // start() goes on from the held frame: one animation frame later it shows 9. Here 8 is both
    // the held frame and the first of the sequence.
    actor->start();
    step(2);
    EXPECT_EQ(object->getCurrentFrameIndex(), 9u);

    actor->setScaleFactor(2.f);
    actor->setPosAtNode({3.f, 4.f});
    actor->setGafObjVisible(false);
    EXPECT_FLOAT_EQ(object->getScale(), 2.f);
    EXPECT_EQ(object->getPosition(), vl::Vec2(3.f, 4.f));
    EXPECT_FALSE(object->isVisible());
    // Hiding the animation leaves the actor visible, so other children attached to it still show.
    EXPECT_TRUE(actor->isVisible());
}

TEST_F(ActorTest, CurrentAliasWithOverlappingRanges) {
    // "zeta" covers frames 1-3 and "alpha" 2-4: where both hold, alpha wins.
    Actor* actor = aliasActor(R"([{"alias": "zeta", "sequence": "s_over"}, {"alias": "alpha", "sequence": "s_happy"},
                                  {"alias": "gone", "sequence": "no_such_sequence"}])");
    vl::GafObject* object = actor->getGafObject();
    // The file lists "zeta" first, yet "alpha" wins on frames 2 and 3: the alias map is sorted by
    // name, so the order in the file plays no part. Frames that no alias covers give an empty
    // name.
    const std::pair<std::uint32_t, const char*> expected[] = {{0, ""},      {1, "zeta"}, {2, "alpha"}, {3, "alpha"},
                                                              {4, "alpha"}, {5, ""},     {11, ""}};
    for (const auto& [frame, alias] : expected) {
        object->gotoAndStop(frame);
        EXPECT_EQ(actor->getCurAnimName(), alias) << frame;
    }
    // The animation is stopped here, yet "zeta" counts as running: getAnimRunning goes by the
    // current frame lying in the alias's range, not by whether time moves on.
    object->gotoAndStop(1);
    EXPECT_TRUE(actor->getAnimRunning("zeta"));
    EXPECT_FALSE(actor->getAnimRunning("alpha"));
    // The alias exists but its sequence isn't in the animation. That gives false and no error.
    EXPECT_FALSE(actor->getAnimRunning("gone"));
}

TEST_F(ActorTest, ListOfOneWithLoopLastPlaysOnce) {
    Actor* actor = aliasActor();
    int done = 0;
    // After the names come loop-last, the number of passes, loop-list and the callback. With a
    // single entry loop-last has no effect: the entry plays once and rests on its last frame.
    actor->playWithSequenceAliasName({"happy"}, true, 1, false, [&] { ++done; });
    EXPECT_TRUE(actor->isScheduled("sequence"));
    step(3);  // frames 2 and 3 shown
    EXPECT_EQ(done, 0);
    // Frame 2 shows at once, 3 after two steps and 4 after four. Reaching the last frame ends the
    // pass, without waiting for that frame's time to run out.
    step(1);  // the last frame (4) is reached
    EXPECT_EQ(done, 1);
    // The timer that drives the list is gone by the time the callback has run, so ten more steps
    // can't report the end again.
    EXPECT_FALSE(actor->isScheduled("sequence"));
    step(10);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(actor->IsAnimationRunning());
    EXPECT_EQ(actor->getGafObject()->getCurrentFrameIndex(), 4u);
}

TEST_F(ActorTest, ListOfTwoWithLoopLastKeepsLoopingTheLast) {
    Actor* actor = aliasActor();
    vl::GafObject* object = actor->getGafObject();
    int done = 0;
    std::vector<std::uint32_t> frames;
    // The game's own frame callback has to keep working during a list play, so the list can't take
    // this slot for itself.
    object->setFramePlayedDelegate([&](vl::GafObject*, std::uint32_t f) { frames.push_back(f); });
    actor->playWithSequenceAliasName({"happy", "walk"}, true, 1, false, [&] { ++done; });
    // The switch comes in the same step that reaches frame 4: the next entry already plays when
    // step() returns.
    step(4);  // happy 2, 3 and on 4
    EXPECT_EQ(object->getCurrentSequenceName(), "s_walk");
    EXPECT_TRUE(object->isLooped());
    EXPECT_EQ(done, 0);
    step(2);  // walk 8 shown, 9 reached: the first pass of the last entry is over
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(actor->isScheduled("sequence"));
    // Twelve steps are six frames, so three more rounds of the two-frame walk. The callback must
    // not fire again for any of them.
    step(12);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(actor->IsAnimationRunning());
    EXPECT_EQ(object->getCurrentSequenceName(), "s_walk");
    // The first entry played once; the second loops on.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 2u), 1);
    // Frame 8 shows once when the walk starts and once in each of the three further rounds.
    EXPECT_GE(std::count(frames.begin(), frames.end(), 8u), 4);
}

TEST_F(ActorTest, ListPlayRepeatsAndLoopsTheList) {
    Actor* actor = aliasActor();
    vl::GafObject* object = actor->getGafObject();
    std::vector<std::string> order;
    object->setFramePlayedDelegate([&](vl::GafObject* o, std::uint32_t f) {
        // Noting only the first frame of a range gives one entry per start of a sequence, however
        // many frames it has.
        if (f == o->getRangeStart()) order.push_back(o->getCurrentSequenceName());
    });
    int done = 0;
    // Two passes over the list give one callback at the very end, not one for each pass.
    actor->playWithSequenceAliasName({"jump", "walk"}, false, 2, false, [&] { ++done; });
    step(40);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"s_jump", "s_walk", "s_jump", "s_walk"}));

    // loopList, or no pass count at all: round and round, onDone never.
    for (const auto& [repeatTimes, loopList] : {std::pair{1u, true}, std::pair{0u, false}}) {
        SCOPED_TRACE(repeatTimes);
        order.clear();
        actor->playWithSequenceAliasName({"jump", "walk"}, false, repeatTimes, loopList, [&] { ++done; });
        step(40);
        // `done` is still 1 from the finished list above, so an unchanged value means that neither
        // endless play called back.
        EXPECT_EQ(done, 1);
        // Six starts are three full passes, more than the single pass asked for in the first case.
        EXPECT_GE(order.size(), 6u);
        EXPECT_TRUE(actor->isScheduled("sequence"));
    }
}

// A looping last entry ends the pass the first time its last frame shows,
// whatever the display rate: the list must not miss that frame when the
// display and the animation tick at different rates.
TEST_F(ActorTest, ListPlayCountsEveryAnimationFrameAtAnyDisplayRate) {
    struct Case {
        float fps;
        float hz;
    };
    // Pairs on both sides: with 20 fps at 60 Hz an animation frame lasts three display steps,
    // while 60 fps at 24 Hz moves on by 2.5 frames per step. In the second kind the last frame can
    // come and go within one step.
    for (const Case c : {Case{20.f, 24.f}, Case{30.f, 24.f}, Case{20.f, 60.f}, Case{24.f, 30.f}, Case{60.f, 24.f}}) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps at " + std::to_string(c.hz) + " Hz");
        // Assets are cached by path, so each frame rate needs its own file name or a later case
        // would get the animation of an earlier one. The two cases at 20 fps can share theirs.
        const std::string file = "res/chars/rate" + std::to_string(static_cast<int>(c.fps)) + ".gaf";
        ASSERT_TRUE(gaftest::timeline(c.fps, 6, {{"a", 0, 2}, {"b", 3, 5}}).writeToFile(tempDir().file(file)));
        Actor* actor = addActor(Actor::createWithGafConfigFile(
            tempDir().write("res/json/rate.json", R"({"gafFile": ")" + file +
                                                      R"(", "sequenceAlias": [{"alias": "a", "sequence": "a"},
                                         {"alias": "b", "sequence": "b"}]})")));
        ASSERT_NE(actor->getGafObject(), nullptr);
        int passesOfB = 0;
        actor->getGafObject()->setFramePlayedDelegate([&](vl::GafObject* o, std::uint32_t f) {
            // Frame 3 is the first of b, so this counts how often b has started.
            if (f == 3 && o->getCurrentSequenceName() == "b") ++passesOfB;
        });
        // -1 tells "never called back" apart from every possible count.
        int donePasses = -1;
        // The callback stores the count as it is at that moment. The run lasts up to 12 animation
        // frames, long enough for b to start again at least once, so a list that misses the first
        // end and reports a later one shows a number above 1.
        actor->playWithSequenceAliasName({"a", "b"}, true, 1, false, [&] { donePasses = passesOfB; });
        // Three frames of a, two of b to reach its last: about 5 / fps.
        step(static_cast<int>(c.hz * 12.f / c.fps), 1.f / c.hz);
        EXPECT_EQ(donePasses, 1) << "onDone after " << donePasses << " passes of the looping last entry";
        // The last entry loops on and its frame callback writes to this round's `passesOfB`, so
        // the actor has to go before that variable does.
        actor->removeFromParent();
    }
}

TEST_F(ActorTest, NewListPlayReplacesARunningOne) {
    Actor* actor = aliasActor();
    int firstDone = 0, secondDone = 0;
    actor->playWithSequenceAliasName({"happy", "walk", "wait"}, false, 1, false, [&] { ++firstDone; });
    // Still within the first entry, so the old list has plenty left to play when the new one
    // arrives.
    step(2);
    actor->playWithSequenceAliasName({"jump"}, false, 1, false, [&] { ++secondDone; });
    step(30);
    // A replaced list is dropped without a callback. Its onDone means that the list was played to
    // its end, not merely that it stopped.
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(actor->getGafObject()->getCurrentSequenceName(), "s_jump");
}

TEST_F(ActorTest, ListPlayStartedFromOnDone) {
    Actor* actor = aliasActor();
    int secondDone = 0;
    actor->playWithSequenceAliasName({"jump"}, false, 1, false, [&] {
        // The new list is set up while the old one is still reporting its end. The old one must
        // have cleared its timer and state beforehand, or its clean-up afterwards would wipe out
        // the new list.
        actor->playWithSequenceAliasName({"walk"}, false, 1, false, [&] { ++secondDone; });
    });
    step(30);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(actor->getGafObject()->getCurrentFrameIndex(), 9u);
}

TEST_F(ActorTest, FinishedCallbackOnceOrEveryTime) {
    for (const bool clearAfterCall : {true, false}) {
        SCOPED_TRACE(clearAfterCall);
        Actor* actor = aliasActor();
        int calls = 0;
        // With true the callback is dropped after its first call, and with false it stays for
        // later plays.
        actor->setAnimationFinishedPlayDelegate([&] { ++calls; }, clearAfterCall);
        actor->playWithSequenceAliasName("jump", false);
        step(4);
        EXPECT_EQ(calls, 1);
        // A second play without installing anything again tells the two modes apart.
        actor->playWithSequenceAliasName("happy", false);
        step(8);
        EXPECT_EQ(calls, clearAfterCall ? 1 : 2);
        // Looped sequences never finish.
        actor->playWithSequenceAliasName("walk", true);
        step(20);
        EXPECT_EQ(calls, clearAfterCall ? 1 : 2);
    }
}

TEST_F(ActorTest, FinishedCallbackMayInstallTheNextOne) {
    // A chain: jump, then walk, each announced by a one-shot callback that
    // installs the next. The second must survive the clearing of the first.
    Actor* actor = aliasActor();
    std::vector<std::string> steps;
    // No second argument: the default is a one-shot callback.
    actor->setAnimationFinishedPlayDelegate([&] {
        steps.push_back("jumped");
        actor->setAnimationFinishedPlayDelegate([&] { steps.push_back("walked"); });
        // Started inside the callback of the first sequence. The callback installed on the line
        // above has to be the one that hears of this play's end.
        actor->playWithSequenceAliasName("walk", false);
    });
    actor->playWithSequenceAliasName("jump", false);
    step(20);
    EXPECT_EQ(steps, (std::vector<std::string>{"jumped", "walked"}));
    actor->playWithSequenceAliasName("jump", false);
    step(20);
    EXPECT_EQ(steps.size(), 2u);  // the second was one-shot too

    // An empty callback uninstalls.
    int calls = 0;
    actor->setAnimationFinishedPlayDelegate([&] { ++calls; }, false);
    actor->setAnimationFinishedPlayDelegate(nullptr, false);
    // A full play after the uninstall: a leftover callback would be called here.
    actor->playWithSequenceAliasName("jump", false);
    step(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActorTest, FinishedCallbackMayRemoveItsActor) {
    // An effect that takes itself away when it has played: the scene holds
    // the only reference. The actor must last until its callback is done.
    Actor* actor = aliasActor();
    bool destroyed = false;
    // The watched child dies with its actor and sets the flag, which tells when the actor is gone
    // without touching a dead pointer.
    actor->addChild(vl::test::WatchedNode::create(&destroyed));
    step();  // the creation pool lets go: the scene holds the only reference
    bool removed = false;
    bool aliveAfterRemoval = false;
    actor->setAnimationFinishedPlayDelegate([&] {
        // Drops the last outside reference while the actor's own code is still on the call stack.
        // Without a reference held for the length of the call, the actor would be destroyed under
        // the running callback.
        actor->removeFromParent();
        // Read right after the removal: the actor must outlive this line, not just the callback's
        // start.
        aliveAfterRemoval = !destroyed;
        removed = true;
    });
    actor->playWithSequenceAliasName("jump", false);
    step(4);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed);  // and no longer
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);

    // The same from the end of a list play.
    Actor* listed = aliasActor();
    removed = false;
    // A list play reports its end by a route of its own, through its timer, so it needs the same
    // protection and is checked separately.
    listed->playWithSequenceAliasName({"jump", "walk"}, false, 1, false, [&] {
        listed->removeFromParent();
        removed = true;
    });
    step(10);
    EXPECT_TRUE(removed);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(ActorTest, ListPlayEndsWhenTheActorLeavesTheScene) {
    // An endless list must not keep a removed actor alive through its timer.
    Actor* actor = aliasActor();
    bool destroyed = false;
    actor->addChild(vl::test::WatchedNode::create(&destroyed));
    // An endless list needs no callback: nullptr is accepted here.
    actor->playWithSequenceAliasName({"jump", "walk"}, false, 1, true, nullptr);
    step(10);
    // Makes sure that the timer really is active, since otherwise the removal below would prove
    // nothing.
    ASSERT_TRUE(actor->isScheduled("sequence"));
    actor->removeFromParent();
    step();
    // Leaving the scene has to cancel the timer as well. A timer that still held the actor would
    // keep it and its children alive for good.
    EXPECT_TRUE(destroyed);
}

TEST_F(ActorTest, SizeAndBoundingRect) {
    Actor* actor = aliasActor();
    // Sets the actor's size and its content size, but not the size reported for the animation.
    actor->setSize({120.f, 80.f});
    actor->setPosition(300.f, 400.f);
    actor->setAnchorPoint({0.5f, 0.5f});
    actor->setScale(2.f);
    // Anchor and scale are not part of the hit rectangle.
    EXPECT_EQ(actor->getBoundingRect(), vl::Rect(300.f, 400.f, 120.f, 80.f));
    // An anchor of 0.5 and a scale of 2 would make an ordinary box 240 x 160 around the position.
    // The hit rectangle instead starts at the position and has the plain size, so it ignores how
    // the actor is drawn.
    EXPECT_EQ(actor->getContentSize(), vl::Size(120.f, 80.f));
    EXPECT_EQ(actor->getActorContentSize(), vl::Size(100.f, 50.f));
    // The same z order that the animation object gets as the actor's child.
    EXPECT_EQ(actor->getGafObjZorder(), 10);
    EXPECT_FALSE(actor->isLeadingActor());
    EXPECT_FALSE(actor->isNpcActor());
}

}  // namespace
