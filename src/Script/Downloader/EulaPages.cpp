// The two EULA pages: the agreement text page (a scrolling summary, a link
// to the full text and the accept / back footer) and the full-text page,
// which on the desktop shows the stored language file as text in a
// scrolling view of our own.
#include "Script/Downloader/EulaManager.h"

#include "Script/Game/LoadingScreen.h"
#include "Script/Game/TitleScreen.h"
#include "Script/Game/TitleSheet.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/NewGameState.h"
#include "platform/Composer.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Timers.h"

namespace Script::Downloader {

using namespace platform;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDarkBrown{82 / 255.0, 27 / 255.0, 24 / 255.0, 1};

std::string font() { return Tools::Utils::getFontName("HermeneusOne-Regular"); }
double cw() { return renderer().contentWidth(); }
double ch() { return renderer().contentHeight(); }

// The stored HTML of a language section as plain text: tags dropped, block
// ends as line breaks, the common entities decoded.
std::string htmlAsText(const std::string& html) {
    // One pass over the bytes. A branch that consumes several bytes leaves i on the last of them,
    // because the loop's ++i then steps past it. Other bytes, apart from carriage returns, are
    // copied unchanged, so UTF-8 text survives.
    std::string out;
    for (size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (c == '<') {
            size_t end = html.find('>', i);
            // A tag that is never closed ends the text here; the rest of the file is dropped.
            if (end == std::string::npos) break;
            std::string tag = html.substr(i + 1, end - i - 1);
            for (auto& t : tag) t = static_cast<char>(std::tolower(static_cast<unsigned char>(t)));
            if (tag.rfind("br", 0) == 0 || tag == "/p" || tag.rfind("/h", 0) == 0 || tag == "/li") out += '\n';
            if (tag == "li") out += "- ";
            i = end;
        } else if (c == '&') {
            static const std::pair<const char*, const char*> entities[] = {
                {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
            // Replacements are not scanned again, so an escaped entity is decoded once: "&amp;lt;"
            // becomes "&lt;" and not "<". An entity outside the table is copied as it stands.
            bool done = false;
            for (auto& [e, r] : entities)
                if (html.compare(i, std::strlen(e), e) == 0) {
                    out += r;
                    i += std::strlen(e) - 1;
                    done = true;
                    break;
                }
            if (!done) out += c;
        } else if (c != '\r') {
            out += c;
        }
    }
    // No runs of blank lines.
    std::string tidy;
    int newlines = 0;
    for (char c : out) {
        // Keeps at most two line breaks in a row, which is one blank line: four breaks between two
        // words become two. A space between breaks restarts the count.
        newlines = c == '\n' ? newlines + 1 : 0;
        if (newlines <= 2) tidy += c;
    }
    return Tools::Utils::trim(tidy);
}

// A text with a thin line under it.
void underline(Group& parent, const platform::Text& t, double width = 1.5) {
    // The edges follow from the scaled size and the anchor: y 100, height 20 and anchorY 0.5 put
    // the line at 111, one below the text's bottom edge. Size and place are read once, which is
    // why the footer word and the link are fitted before the call.
    const double w = t.width() * t.xScale, h = t.height() * t.yScale;
    double left = t.x - t.anchorX * w, right = left + w;
    double y = t.y + (1 - t.anchorY) * h + 1;
    auto l = newLine(&parent, left, y, right, y);
    l->strokeWidth = width;
    l->stroke = t.fill;
    l->name = "underline";
}

} // namespace

// Not a plain read: lookEulaVersion() installs the preset page first when no readable version is
// stored, so building the link can write files.
std::string EulaManager::linkText() { return ::Text::D().longOf("TitleScreenEula3", lookEulaVersion()); }

// Both pages use this footer. act runs on release, and onGlow picks the look: a dark word centred
// on the visible glow, or a white word at the box's middle with the glow hidden.
void EulaManager::buildFooter(Group& parent, const char* words, bool onGlow, bool withUnderline, std::function<void()> act) {
    auto footer = newGroup(&parent);
    footer->name = "footer";
    footer->x = cw() - 20 - 40;
    footer->y = ch() / 2;
    auto box = newRect(footer.get(), 0, 0, 80, 40);
    box->isVisible = false;
    box->isHitTestable = true;
    Game::TitleSheet sheet("Title.title1", "Title/title1.png");
    auto glow = sheet.image(footer.get(), "z. panel-back", 0.5, "effect");
    glow->blendMode = BlendMode::Add;
    glow->anchorX = 1;
    glow->x = 40;
    glow->isVisible = onGlow;
    // The word stands on its glow, which lies at the box's right, and a long word is made to fit it.
    const double glowWidth = glow->width() * glow->xScale;
    auto label = newText(footer.get(), ::Text::D().words(words), onGlow ? glow->x - glowWidth / 2 : 0, 0, font(), 15);
    label->name = "footerLabel";
    label->fill = onGlow ? kDarkBrown : kWhite;
    if (onGlow) Tools::Utils::fitTextWidth(*label, glowWidth - 6, 15, 9);
    if (withUnderline) underline(*footer, *label);
    // Read after the fit, so a shrunk word grows in proportion and returns to its fitted size: 15
    // grows to 25, 12 to 20.
    const double restSize = label->fontSize, pressedSize = restSize * 25 / 15;
    std::weak_ptr<platform::Text> weakLabel = label;
    Tools::PressControl::attach(box, Tools::PressControl::Options()
                                         .press([weakLabel, pressedSize] { if (auto l = weakLabel.lock()) l->fontSize = pressedSize; })
                                         .restore([weakLabel, restSize] { if (auto l = weakLabel.lock()) l->fontSize = restSize; })
                                         .release(std::move(act)));
}

// Replaces an earlier agreement page together with its callback; passing none drops an onAgree
// that was still waiting. The scroll view starts below the measured heading, and the link below
// the measured body. The footer's wording is chosen from Agree at this moment.
void EulaManager::loadEula(std::function<void()> onAgree) {
    scene.dispatchEvent("logScreenName", {{"screenName", "Show EULA"}});
    if (page) page->removeSelf();
    onAgree_ = std::move(onAgree);
    page = newGroup(&composer().stage());
    page->name = "EulaPage";
    const double w = cw() / 2;
    header = newText(page.get(), ::Text::D().words("eula"), 20 + w / 2, 0, font(), 15);
    header->name = "eulaHeader";
    header->y = 20 + header->height() / 2;
    scrollTop = header->height() + 20;
    double top = scrollTop, h = ch() - 100;
    // Immersive mode extends the view by the offset at both ends: with an offset of 10, top moves
    // up 10 and a height of 220 becomes 240, so the bottom edge ends 10 lower.
    if (immersiveMode) {
        double oy = renderer().offset().y / renderer().scale();
        top -= oy;
        h += 2 * oy;
    }
    // A shade under the white heading and text, so they read over the title's backdrop too.
    const double shadeTop = std::min(top - 4, header->y - header->height() / 2 - 4 - (immersiveMode ? renderer().offset().y / renderer().scale() : 0));
    // The shade starts four units above the heading or the view, whichever is higher. The offset
    // taken off the heading's edge leaves room for resize(), which moves the heading up by that
    // amount in immersive mode.
    const double shadeBottom = top + h + 4;
    auto shade = newRect(page.get(), 20 + w / 2, (shadeTop + shadeBottom) / 2, w + 16, shadeBottom - shadeTop);
    shade->name = "eulaShade";
    shade->fill = Color{0, 0, 0, 0.45};
    shade->toBack();
    auto scroll = newScrollView(page.get(), 20, top, w, h);
    scroll->name = "eulaScroll";
    body = newText(scroll->content.get(), ::Text::D().longText("TitleScreenEula"), 0, 0, font(), 13);
    body->name = "eulaBody";
    body->anchorX = body->anchorY = 0;
    // The wrap width must be set before the height is read for the link and bodyBox below, since
    // wrapping decides how tall the text is.
    body->wrapWidth = w - 20;
    body->align = "left";
    link = newText(scroll->content.get(), linkText(), 0, body->height() + 10, font(), 15);
    link->name = "eulaLink";
    link->anchorX = link->anchorY = 0;
    // The link fits the page's width whole, its closing bracket too.
    Tools::Utils::fitTextWidth(*link, body->wrapWidth, 15, 9);
    underline(*scroll->content, *link);
    auto linkBox = newRect(scroll->content.get(), 80, link->y + link->height() / 2, 160, 40);
    linkBox->name = "eulaLinkBox";
    linkBox->isVisible = false;
    linkBox->isHitTestable = true;
    std::weak_ptr<ScrollView> weakScroll = scroll;
    Tools::PressControl::attach(linkBox, Tools::PressControl::Options().release([this] {
                                              hideEula();
                                              showWebEula();
                                              tryPlaySound("click");
                                          }).scrollIn(weakScroll));
    auto bodyBox = newRect(scroll->content.get(), 0, 0, 1, 1);
    bodyBox->anchorX = bodyBox->anchorY = 0;
    bodyBox->setSize(body->wrapWidth, body->height());
    bodyBox->isVisible = false;
    bodyBox->isHitTestable = true;
    Tools::PressControl::attach(bodyBox, Tools::PressControl::Options().scrollIn(weakScroll));
    buildFooter(*page, Agree ? "back" : "i-agree", Agree, !Agree, [this] { acceptFromFooter(); });
}

// Serves both accepting and leaving an agreement already accepted; the second case saves again and
// ends through the same timer. Agree is set before save() so that the saved state includes it.
void EulaManager::acceptFromFooter() {
    hideEula();
    Agree = true;
    if (scene.IndependentSave) scene.IndependentSave->save();
    LOAD_FOLDER = files()
                      .folder(::Text::NewGameState::flag("useRuntimeAsset") ? Folder::Documents : Folder::Resources)
                      .string();
    Game::LoadingScreen::showStartPicture();
    timers().performWithDelay(1, [this](const TimerEvent&) {
        // The picture goes first, so a loading screen that the next step
        // shows (a new game waiting for its first scene) stays up.
        Game::LoadingScreen::hideStartPicture();
        // Taken out of the member before the call, so it runs once, and a callback that calls
        // loadEula() with a new onAgree does not have that one erased afterwards.
        auto next = std::move(onAgree_);
        onAgree_ = nullptr;
        if (next) {
            next();
            tryPlaySound("click");
        } else {
            if (scene.TitleScreen) scene.TitleScreen->menuReturnTransition();
            tryPlaySound("cancel");
        }
        scene.subScene.clear();
    });
}

void EulaManager::showEula() {
    if (!page) loadEula();
    if (link) {
        link->text = linkText();
        Tools::Utils::fitTextWidth(*link, body->wrapWidth, 15, 9);
    }
    page->isVisible = true;
    page->toFront();
    scene.subScene = "eula";
    // Only the title routes the key to these pages; the start-up page waits for the footer.
    if (scene.mainScene == "title")
        eulaBack_ = PlatformSpecific::BackButton::get()->push("eula", [this] {
            // The back key leaves without accepting: Agree is untouched, nothing is saved and
            // onAgree_ stays waiting.
            if (scene.TitleScreen) scene.TitleScreen->menuReturnTransition();
            hideEula();
            scene.subScene.clear();
            return std::string("title");
        });
}

void EulaManager::hideEula() {
    if (page) page->isVisible = false;
    eulaBack_.pop();
}

// buildingWebPage_ stays true until the page is complete, which covers the case where
// lookEulaVersion(), reached through fullText(), installs and parses the preset meanwhile. The
// view is left hidden; showWebEula() shows it along with the group.
void EulaManager::loadWebEula() {
    buildingWebPage_ = true;
    if (webPage) webPage->removeSelf();
    webPage = newGroup(&composer().stage());
    webPage->name = "WebEulaPage";
    webHeader = newText(webPage.get(), ::Text::D().longText("TitleScreenEula2"), 20 + cw() / 4, 0, font(), 15);
    webHeader->name = "eulaWebHeader";
    loadWebView();
    // The heading stays over the page it names, inside the screen.
    const auto view = webView->contentBounds();
    Tools::Utils::fitTextWidth(*webHeader, view.xMax - view.xMin, 15, 9);
    webHeader->x = (view.xMin + view.xMax) / 2;
    webHeader->y = 20 + webHeader->height() / 2;
    // The full-text page's footer always leads back.
    buildFooter(*webPage, "back", Agree, false, [this] {
        hideWebEula();
        showEula();
        tryPlaySound("click");
    });
    buildingWebPage_ = false;
}

// The Japanese file in a Japanese game, the English one otherwise.
std::string EulaManager::fullText(std::string* file) {
    // With version 12345678 the name is "Eula-ja-12345678.html" or its "en" form. It is handed out
    // even when the file cannot be read, so openInBrowser() tests for the file itself.
    const std::string name = languageFileName(lang == "2" ? "ja" : "en", std::to_string(lookEulaVersion()));
    if (file) *file = name;
    auto path = files().pathFor(name);
    auto text = path ? readFile(*path) : std::nullopt;
    return text ? htmlAsText(*text) : ::Text::D().longText("TitleScreenEula4");
}

void EulaManager::loadWebView() {
    const double h = ch() - (immersiveMode ? 2 * renderer().offset().y / renderer().scale() : 0);
    // The view's left edge works out at 10 for any height. With h at 320, vw is 280, vh is 200 and
    // cx is 150, so the view spans 10 to 290 across.
    const double vw = h - 40, vh = h - 120;
    const double cx = h / 2 - 10, cy = ch() / 2;
    webView = newScrollView(webPage.get(), cx - vw / 2, cy - vh / 2, vw, vh);
    webView->name = "eulaWebView";
    webView->isVisible = false;
    // Paper under the text, as a browser shows a page.
    auto frame = newRect(webPage.get(), cx, cy, vw + 4, vh + 4);
    frame->name = "eulaWebPaper";
    frame->fill = Color{0.98, 0.97, 0.94, 1};
    frame->stroke = kDarkBrown;
    frame->strokeWidth = 1;
    frame->toBack();
    auto t = newText(webView->content.get(), fullText(&webViewFile), 4, 4, font(), 11);
    t->name = "eulaWebText";
    t->fill = Color{0.12, 0.1, 0.08, 1};
    t->anchorX = t->anchorY = 0;
    t->wrapWidth = vw - 8;
    t->align = "left";
    std::weak_ptr<ScrollView> weak = webView;
    Tools::PressControl::attach(t, Tools::PressControl::Options().scrollIn(weak));
    // The desktop's own viewer for the whole file.
    auto open = newText(webPage.get(), ::Text::D().words("open-in-browser"), cx + vw / 2, cy + vh / 2 + 14, font(), 12);
    open->name = "eulaOpenInBrowser";
    open->anchorX = 1;
    underline(*webPage, *open, 1);
    Tools::PressControl::attach(open, Tools::PressControl::Options().release([this] { openInBrowser(); }));
}

void EulaManager::openInBrowser() {
    auto path = files().pathFor(webViewFile);
    if (!path || !std::filesystem::exists(*path)) {
        scene.log("EULA: " + webViewFile + " is not stored; nothing to open");
        return;
    }
    device().openFile(path->string());
}

void EulaManager::showWebEula() {
    if (!webPage) loadWebEula();
    webPage->toFront();
    webPage->isVisible = true;
    if (webView) webView->isVisible = true;
    scene.subScene = "webeula";
    if (scene.mainScene == "title")
        webBack_ = PlatformSpecific::BackButton::get()->push("webeula", [this] {
            // This page's entry is popped before showEula() pushes the agreement page's, so the
            // key goes back one page at a time.
            hideWebEula();
            showEula();
            return std::string("title");
        });
}

void EulaManager::hideWebEula() {
    if (webPage) webPage->isVisible = false;
    if (webView) webView->isVisible = false;
    webBack_.pop();
}

// Rebuilds from the version stored now and leaves the page hidden, even if it was showing. The
// pointers are reset first so that loadWebEula() does not remove the old group a second time.
void EulaManager::reloadWebEula() {
    if (webPage) webPage->removeSelf();
    webPage.reset();
    webView.reset();
    loadWebEula();
    hideWebEula();
}

void EulaManager::tryPlaySound(const std::string& name) {
    // find() adds nothing to the map, so an unknown name, an empty handle or a call after
    // clearEula() stays silent.
    auto it = sounds_.find(name);
    if (it != sounds_.end() && it->second) audio().play(it->second, onChannel(2));
}

// The back key entries go first, as their handlers use these pages. The null pointers then make
// showEula() and showWebEula() build anew; onAgree_ and webViewFile are left as they were.
void EulaManager::clearEula() {
    eulaBack_.pop();
    webBack_.pop();
    if (page) page->removeSelf();
    if (webPage) webPage->removeSelf();
    page.reset();
    webPage.reset();
    webView.reset();
    link.reset();
    header.reset();
    body.reset();
    webHeader.reset();
    sounds_.clear();
}

void EulaManager::resize() {
    // Zero outside immersive mode, so one formula serves both: a heading 20 high sits at 30, or at
    // 20 with an offset of 10. Each object is tested because either page may not be built.
    double oy = immersiveMode ? renderer().offset().y / renderer().scale() : 0;
    if (header) header->y = 20 + header->height() / 2 - oy;
    if (webHeader) webHeader->y = 20 + webHeader->height() / 2 - oy;
    if (body) body->y = 0;
    if (body && link) link->y = body->height() + 10;
}

} // namespace Script::Downloader
