#include "ThemedResult.h"

#include "ActorFileWriter.h"
#include "CharacterAnimations.h"
#include "EffectArt.h"
#include "SceneFileWriter.h"
#include "UiArt.h"

namespace contentgen {

using vl::ui::CsbImage;
using vl::ui::CsbNodeDef;

Value ThemedResult::writeSharedGafs(ContentContext& ctx, const std::string& root) {
    // Aimi and Beibei stand in "NpcPanel" (a full-screen panel) at its
    // origin, so they are drawn where they stand on the screen.
    ActorFileWriter::writeAnimated(ctx, CharacterAnimations::cheering(Character::Aimi, 480),
                                   root + "/end/JS-aimi/JS-aimi.gaf", root + "/json/end/aimi.json", "Aimi",
                                   {2730, 1536});
    ActorFileWriter::writeAnimated(ctx, CharacterAnimations::cheering(Character::Beibei, 2250),
                                   root + "/end/JS-beibei/JS-beibei.gaf", root + "/json/end/beibei.json", "Beibei",
                                   {2730, 1536});
    Value gafs = Value::array();
    gafs.push(Value::object().set("key", "Aimi").set("json", root + "/json/end/aimi.json").set("initAnim", "standby"));
    gafs.push(
        Value::object().set("key", "Beibei").set("json", root + "/json/end/beibei.json").set("initAnim", "standby"));

    // The sparkle sits at (-1355, 747) in a star's holder, the score's
    // decoration at (-1355, 800) in the number, and a burst's animation at
    // (-1349, 758) in its actor: each is drawn around the opposite point so
    // it shows centred on its owner.
    const AnimationBuilder landing = EffectArt::sparkle(1355, -747, false);
    landing.write(ctx.out, root + "/end/Xingxing/Xingxing.gaf");
    ctx.previews.animation(root + "/end/Xingxing", landing);
    const AnimationBuilder glow = EffectArt::sparkle(1355, -800, false);
    glow.write(ctx.out, root + "/end/Number/Number.gaf");
    ctx.previews.animation(root + "/end/Number", glow);
    for (int k = 1; k <= 3; ++k) {
        const AnimationBuilder burst = EffectArt::burst(1349, -758, k);
        const std::string file = root + "/end/Bomp/Bomp" + std::to_string(k) + ".gaf";
        burst.write(ctx.out, file);
        ctx.previews.animation(root + "/end/Bomp" + std::to_string(k), burst);
        gafs.push(Value::object().set("key", "Bomp" + std::to_string(k)).set("gaf", file));
    }
    gafs.push(Value::object().set("key", "Xingxing").set("gaf", root + "/end/Xingxing/Xingxing.gaf"));
    gafs.push(Value::object().set("key", "Number").set("gaf", root + "/end/Number/Number.gaf"));
    return gafs;
}

CsbNodeDef ThemedResult::buttons(ContentContext& ctx, const std::string& root) {
    UiArt::roundButton("ok", 150).save(ctx.out, root + "/end/end_ok.png");
    UiArt::roundButton("share", 150).save(ctx.out, root + "/end/end_share.png");
    // The buttons wait below the bottom edge and rise by their custom
    // property (260) once the number rolls.
    CsbNodeDef ok = CsbNodeDef::button("OkButton", CsbImage::file(root + "/end/end_ok.png"), vl::Vec2{1150, -110});
    ok.customProperty = "260";
    CsbNodeDef share =
        CsbNodeDef::button("ShareButton", CsbImage::file(root + "/end/end_share.png"), vl::Vec2{1580, -110});
    share.customProperty = "260";
    CsbNodeDef layer = SceneFileWriter::designLayer("buttonLayer");
    layer.add(std::move(ok));
    layer.add(std::move(share));
    return layer;
}

namespace {
// The reward number's digits, shared with the stages: the result is the last
// scene of a run to show them.
constexpr const char* kDigits = "res/common/number.png";
}  // namespace

Value ThemedResult::textures(const std::vector<std::string>& pictures) {
    Value list = Value::array();
    for (const auto& t : pictures) {
        list.push(Value::object().set("texture", t));
    }
    list.push(Value::object().set("texture", kDigits));
    return list;
}

void ThemedResult::writePreloadList(ContentContext& ctx, const std::string& root,
                                    const std::vector<std::string>& pictures,
                                    const std::vector<std::string>& animations) {
    std::vector<std::string> images = pictures;
    images.emplace_back(kDigits);
    std::vector<std::string> gafs{root + "/end/JS-aimi/JS-aimi.gaf",   root + "/end/JS-beibei/JS-beibei.gaf",
                                  root + "/end/Xingxing/Xingxing.gaf", root + "/end/Number/Number.gaf",
                                  root + "/end/Bomp/Bomp1.gaf",        root + "/end/Bomp/Bomp2.gaf",
                                  root + "/end/Bomp/Bomp3.gaf"};
    gafs.insert(gafs.end(), animations.begin(), animations.end());
    ctx.out.writeJson(
        root + "/json/load/type_end.json",
        Value::object().set("preloadImgs", Value::strings(images)).set("preloadGafs", Value::strings(gafs)));
}

}  // namespace contentgen
