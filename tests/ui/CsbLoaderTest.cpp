// Scene files: what the writer writes reads back the same, and the loader
// builds the tree the file describes, with every property, pictures from files
// and sprite sheets, search by name and the layout pass.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "vl/media/Image.h"
#include "vl/media/Sprite.h"
#include "vl/media/SpriteFrameCache.h"
#include "vl/media/Texture2D.h"
#include "vl/platform/FileUtils.h"
#include "vl/ui/Button.h"
#include "vl/ui/CsbLoader.h"
#include "vl/ui/CsbReader.h"
#include "vl/ui/CsbWriter.h"
#include "vl/ui/Helper.h"
#include "vl/ui/ImageView.h"
#include "vl/ui/Layout.h"
#include "vl/ui/Text.h"

namespace {

using vl::Color3B;
using vl::Color4B;
using vl::Rect;
using vl::Size;
using vl::Vec2;
using namespace vl::ui;

// Builds scene documents in memory, writes them as text with CsbWriter, then either parses that
// text back with CsbReader and compares documents, or has CsbLoader build the nodes and inspects
// them. The fixture puts this sprite sheet and two PNG files in a temporary directory and adds
// that directory as a search path, so the relative names in the documents resolve. The sheet
// defines a single 16x24 frame, digit.png, which covers the whole of digits.png. The round trip
// and the full load share the large document from everything(); the other tests use small ones
// that isolate layout, unfindable pictures or nine-slice sizing.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>digit.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{16,24}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{16,24}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>digits.png</string>
  </dict>
</dict>
</plist>
)";

// A document that sets every member to something other than its default.
CsbDocument everything() {
    // Each reference returned by add is finished with before the next sibling is added to the same
    // parent. Keep that order when extending the document, so that nothing depends on earlier
    // references staying valid while siblings are appended.
    CsbDocument doc;
    // The pictures below name digit.png by frame only, so this sheet has to be loaded before the
    // loader can resolve them.
    doc.spriteSheets = {"pics/digits.plist"};
    doc.root = CsbNodeDef::node("root");
    doc.root.size = Size{1000.f, 500.f};

    CsbNodeDef& ui = doc.root.add(CsbNodeDef::panel("uiLayer", {1000.f, 500.f}));
    ui.backgroundColor = Color4B{10, 20, 30, 40};
    ui.clipping = true;
    // The other children of the root leave their z-order alone, so this one value is enough to
    // move the panel from first added to last drawn.
    ui.zOrder = 3;
    ui.layout.percentWidth = 1.f;
    ui.layout.percentHeight = 1.f;

    CsbNodeDef& progress = ui.add(CsbNodeDef::node("progressLayer", {5.f, 6.f}));
    progress.tag = 42;
    progress.size = Size{300.f, 200.f};

    // No size is given for the button, which lets the load test check that it takes the 40x20 of
    // its normal picture. The pressed picture is a 16x24 frame, so a mix-up between the two would
    // show in the sizes.
    CsbNodeDef& ok = progress.add(CsbNodeDef::button("OkButton", CsbImage::file("pics/ok.png"), {150.f, 100.f}));
    ok.pressed = CsbImage::frame("digit.png");
    ok.disabled = CsbImage::file("pics/ok.png");
    ok.tag = 7;
    ok.anchor = Vec2{0.25f, 0.75f};
    // The two factors differ so that swapped axes would be noticed.
    ok.scale = {1.5f, 0.5f};
    ok.rotation = 12.5f;
    ok.zOrder = -2;
    ok.opacity = 200;
    ok.color = Color3B{1, 2, 3};
    ok.customProperty = "250";
    ok.swallowTouches = false;
    ok.enabled = false;
    ok.titleText = "OK";
    ok.titleFontSize = 30.f;
    ok.titleColor = Color3B{9, 8, 7};

    CsbNodeDef& bg = doc.root.add(CsbNodeDef::imageView("bg", CsbImage::file("pics/ok.png"), {1.f, 2.f}));
    bg.scale9 = true;
    // Four different numbers, so any exchange of origin and size, or of x and y, breaks the
    // comparison.
    bg.capInsets = Rect{4.f, 3.f, 2.f, 1.f};
    bg.size = Size{400.f, 100.f};
    bg.visible = false;
    bg.touchEnabled = true;
    bg.ignoreAnchor = true;
    // Both margins and a percent are set on each axis. The load test relies on this to show that
    // margins decide: percentX 0.1 of 1000 would put the view at x 100, but it ends up at 10. The
    // 400x100 size above is likewise replaced by the stretched one.
    bg.layout.marginLeft = 10.f;
    bg.layout.marginTop = 20.f;
    bg.layout.percentX = 0.1f;
    bg.layout.marginRight = 1.5f;
    bg.layout.marginBottom = 2.5f;
    bg.layout.percentY = 0.2f;

    doc.root.add(CsbNodeDef::sprite("star", CsbImage::frame("digit.png"), {7.f, 8.f}));
    // The non-ASCII string checks that the text survives both the writer and the reader, and then
    // reaches the label unchanged.
    CsbNodeDef& label = doc.root.add(CsbNodeDef::textLabel("title", "再次按下", 40.f, {500.f, 450.f}));
    label.fontName = "Arial";
    return doc;
}

class CsbLoaderTest : public vl::test::EngineFixture {
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so no test runs with half of
    // its pictures in place.
    void SetUp() override {
        EngineFixture::SetUp();
        (void)tempDir().write("pics/.keep", "");
        // The two pictures have different sizes, 40x20 and 16x24, so a content size tells which
        // one was used.
        ASSERT_TRUE(vl::Image(40, 20).savePng(tempDir().file("pics/ok.png")));
        ASSERT_TRUE(vl::Image(16, 24).savePng(tempDir().file("pics/digits.png")));
        (void)tempDir().write("pics/digits.plist", kSheet);
        vl::FileUtils::getInstance()->addSearchPath(tempDir().path(), true);
    }
};

TEST_F(CsbLoaderTest, WriterOutputReadsBackUnchanged) {
    const CsbDocument doc = everything();
    const std::string text = CsbWriter::toString(doc);
    const auto parsed = CsbReader::parse(text, "memory");
    // The optional is dereferenced on the next line, so a failed parse has to end the test here.
    // The written text is printed to show what was rejected.
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_TRUE(*parsed == doc) << text;

    // Defaults are left out of the file and come back as defaults.
    CsbDocument plain;
    // A node with no name and nothing else set is the smallest document. Looking for the word
    // position samples the omission, and the comparison at the end covers the remaining members.
    plain.root = CsbNodeDef::node("");
    const std::string small = CsbWriter::toString(plain);
    EXPECT_EQ(small.find("position"), std::string::npos) << small;
    const auto back = CsbReader::parse(small, "memory");
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == plain);
}

TEST_F(CsbLoaderTest, WriteFileThenLoadBuildsTheTree) {
    ASSERT_TRUE(CsbWriter::writeFile(everything(), tempDir().file("scene.csb")));
    vl::Node* root = CsbLoader::createNode("scene.csb");  // through the search path
    // A null root may come without any log line, so the message checks for an empty log before
    // taking the last entry.
    ASSERT_NE(root, nullptr) << (log().lines().empty() ? "" : log().lines().back());
    // The streamed part is evaluated only when the expectation fails, that is when the log has at
    // least one line, so front() is not called on an empty log.
    EXPECT_TRUE(log().lines().empty()) << log().lines().front();

    EXPECT_EQ(root->getName(), "root");
    EXPECT_NE(dynamic_cast<Widget*>(root), nullptr) << "plain nodes are widgets so they can carry a layout";
    EXPECT_EQ(root->getContentSize(), (Size{1000.f, 500.f}));
    EXPECT_EQ(root->getAnchorPoint(), Vec2::ZERO);
    EXPECT_TRUE(vl::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("pics/digits.plist"));

    // Three levels down, found by name.
    auto* ok = root->findDescendantByName<Button>("OkButton");
    ASSERT_NE(ok, nullptr);
    // Both ways of searching have to return the very same node, not just one with an equal name.
    EXPECT_EQ(Helper::seekWidgetByName(root, "OkButton"), ok);
    EXPECT_EQ(ok->getParent()->getName(), "progressLayer");
    EXPECT_EQ(ok->getParent()->getParent()->getName(), "uiLayer");
    EXPECT_EQ(ok->getTag(), 7);
    EXPECT_EQ(ok->getPosition(), (Vec2{150.f, 100.f}));
    EXPECT_EQ(ok->getAnchorPoint(), (Vec2{0.25f, 0.75f}));
    // Content size is unscaled: the 1.5 and 0.5 factors set on this button do not enter into it.
    EXPECT_EQ(ok->getContentSize(), (Size{40.f, 20.f})) << "size from the normal picture";
    EXPECT_FLOAT_EQ(ok->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(ok->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(ok->getRotation(), 12.5f);
    EXPECT_EQ(ok->getLocalZOrder(), -2);
    EXPECT_EQ(ok->getOpacity(), 200);
    EXPECT_EQ(ok->getColor(), (Color3B{1, 2, 3}));
    EXPECT_EQ(ok->getCustomProperty(), "250");
    // The document never sets touchEnabled for this button, so this checks what a button gets
    // without it. The panel further down is also left unset and is expected to be off.
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_FALSE(ok->isSwallowTouches());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_FLOAT_EQ(ok->getTitleFontSize(), 30.f);
    EXPECT_EQ(ok->getTitleColor(), (Color3B{9, 8, 7}));
    ASSERT_FALSE(ok->getNormalImage().empty());
    EXPECT_EQ(ok->getNormalImage().getOriginalSize(), (Size{40.f, 20.f}));
    ASSERT_FALSE(ok->getPressedImage().empty());
    EXPECT_EQ(ok->getPressedImage().getOriginalSize(), (Size{16.f, 24.f})) << "the frame from the sheet";

    auto* progress = root->findDescendantByName("progressLayer");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getTag(), 42);
    EXPECT_EQ(progress->getPosition(), (Vec2{5.f, 6.f}));
    EXPECT_EQ(progress->getContentSize(), (Size{300.f, 200.f}));

    auto* ui = root->getChildByName<Layout>("uiLayer");
    ASSERT_NE(ui, nullptr);
    // The document only gives a colour; there is no separate switch in it, so loading a background
    // colour also has to turn the background on.
    EXPECT_TRUE(ui->isBackgroundColorEnabled());
    EXPECT_EQ(ui->getBackgroundColor(), (Color4B{10, 20, 30, 40}));
    EXPECT_TRUE(ui->isClippingEnabled());
    EXPECT_FALSE(ui->isTouchEnabled());

    auto* bg = root->getChildByName<ImageView>("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->isScale9Enabled());
    EXPECT_EQ(bg->getCapInsets(), (Rect{4.f, 3.f, 2.f, 1.f}));
    EXPECT_FALSE(bg->isVisible());
    EXPECT_TRUE(bg->isTouchEnabled());
    EXPECT_TRUE(bg->isIgnoreAnchorPointForPosition());
    // Ignoring the anchor changes how the position is read, not the stored anchor, which stays in
    // the middle.
    EXPECT_EQ(bg->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // Both margins on each axis: stretched to 1000 - 10 - 1.5 by 500 - 20 - 2.5 at the loader's layout pass.
    EXPECT_FLOAT_EQ(bg->getContentSize().width, 988.5f);
    EXPECT_FLOAT_EQ(bg->getContentSize().height, 477.5f);
    // With the anchor ignored, the position is the lower-left corner, so it equals the left and
    // bottom margins directly. Had the anchor counted, x would be 10 + 988.5 / 2 = 504.25.
    EXPECT_EQ(bg->getPosition(), (Vec2{10.f, 2.5f}));

    auto* star = root->getChildByName<vl::Sprite>("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getContentSize(), (Size{16.f, 24.f}));
    EXPECT_EQ(star->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);

    auto* title = root->getChildByName<Text>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "再次按下");
    EXPECT_FLOAT_EQ(title->getFontSize(), 40.f);
    EXPECT_GT(title->getContentSize().width, 0.f) << "the size follows the rendered text";

    // Children are ordered by z-order: the z 3 panel draws after the others.
    root->sortAllChildren();
    EXPECT_EQ(root->getChildren().back(), ui);
}

TEST_F(CsbLoaderTest, LayoutPassAfterResizingTheRoot) {
    CsbDocument doc;
    doc.root = CsbNodeDef::node("root");
    doc.root.size = Size{1000.f, 500.f};
    CsbNodeDef& bar = doc.root.add(CsbNodeDef::panel("bar", {1000.f, 100.f}));
    bar.layout.percentWidth = 1.f;
    bar.layout.marginTop = 0.f;
    bar.layout.percentX = 0.f;
    // The buttons take their size from the 40x20 picture, so half a width, 20, appears in each
    // expected x below.
    CsbNodeDef& back = bar.add(CsbNodeDef::button("back", CsbImage::file("pics/ok.png")));
    back.layout.marginLeft = 50.f;
    // The bar has no percentHeight and stays 100 high, so both buttons keep y = 50 through the
    // resize.
    back.layout.percentY = 0.5f;
    CsbNodeDef& music = bar.add(CsbNodeDef::button("music", CsbImage::file("pics/ok.png")));
    music.layout.marginRight = 50.f;
    music.layout.percentY = 0.5f;

    // The scene is loaded straight from the string; no file called bar.csb is written.
    vl::Node* root = CsbLoader::createNodeFromData(CsbWriter::toString(doc), "bar.csb");
    ASSERT_NE(root, nullptr);
    vl::Node* musicNode = root->findDescendantByName("music");
    ASSERT_NE(musicNode, nullptr);
    // Right margin plus half the button's width, measured from the right edge: 1000 - 50 - 20 =
    // 930.
    EXPECT_EQ(musicNode->getPosition(), (Vec2{930.f, 50.f})) << "laid out once by the loader";

    root->setContentSize({2730.f, 1536.f});
    Helper::doLayout(root);
    vl::Node* barNode = root->getChildByName("bar");
    EXPECT_EQ(barNode->getContentSize(), (Size{2730.f, 100.f}));
    // The top margin of 0 keeps the bar against the upper edge: 1536 - 100 = 1436.
    EXPECT_EQ(barNode->getPosition(), (Vec2{0.f, 1436.f}));
    EXPECT_EQ(root->findDescendantByName("back")->getPosition(), (Vec2{70.f, 50.f}));
    // The same sum with the new width: 2730 - 50 - 20 = 2660. It needs the bar to be widened
    // before its children are placed.
    EXPECT_EQ(musicNode->getPosition(), (Vec2{2660.f, 50.f}));
}

TEST_F(CsbLoaderTest, MissingPicturesAreLoggedAndTheTreeIsStillBuilt) {
    CsbDocument doc;
    doc.root = CsbNodeDef::node("root");
    doc.root.add(CsbNodeDef::button("btn", CsbImage::file("pics/none.png")));
    doc.root.add(CsbNodeDef::sprite("spr", CsbImage::frame("nowhere.png")));
    doc.root.add(CsbNodeDef::imageView("img", CsbImage::frame("nowhere2.png")));
    vl::Node* root = CsbLoader::createNodeFromData(CsbWriter::toString(doc), "holes.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getChildByName<Button>("btn"), nullptr);
    EXPECT_NE(root->getChildByName<vl::Sprite>("spr"), nullptr);
    EXPECT_NE(root->getChildByName<ImageView>("img"), nullptr);
    // A count of exactly one also catches a picture that is reported twice. None of the three
    // names is contained in another, so the counts cannot overlap.
    EXPECT_EQ(log().count("pics/none.png"), 1u);
    EXPECT_EQ(log().count("nowhere.png"), 1u);
    EXPECT_EQ(log().count("nowhere2.png"), 1u);
}

TEST_F(CsbLoaderTest, NineSlicePicturesWithoutASizeTakeThePictureSize) {
    CsbDocument doc;
    doc.root = CsbNodeDef::node("root");
    CsbNodeDef& view = doc.root.add(CsbNodeDef::imageView("view", CsbImage::file("pics/ok.png")));
    view.scale9 = true;
    CsbNodeDef& button = doc.root.add(CsbNodeDef::button("button", CsbImage::file("pics/ok.png")));
    button.scale9 = true;
    vl::Node* root = CsbLoader::createNodeFromData(CsbWriter::toString(doc), "slices.csb");
    ASSERT_NE(root, nullptr);
    // Nine-slice drawing can stretch to any size, but with none in the document both widgets
    // should start at the picture's 40x20 and not at zero.
    EXPECT_EQ(root->getChildByName("view")->getContentSize(), (Size{40.f, 20.f}));
    EXPECT_EQ(root->getChildByName("button")->getContentSize(), (Size{40.f, 20.f}));
    EXPECT_TRUE(root->getChildByName<ImageView>("view")->isScale9Enabled());
}

}  // namespace
