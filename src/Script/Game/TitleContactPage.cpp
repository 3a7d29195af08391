// The title's help and contact page: a scrolling help text, the support-mail
// link, the FAQ link and the way back to the menu.
#include "Script/Game/TitleScreen.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/Log.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Composer.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace Script::Game {

using namespace platform;

namespace {

std::string font() { return Tools::Utils::getFontName("HermeneusOne-Regular"); }

// A link: the word, underlined, in a group centred at (x, y).
std::shared_ptr<Group> linkGroup(Group& parent, const std::string& word, const std::string& name) {
    auto g = newGroup(&parent);
    g->name = name;
    auto t = newText(g.get(), word, 0, 0, font(), 15);
    auto l = newLine(g.get(), -t->width() / 2, t->height() / 2 + 1, t->width() / 2, t->height() / 2 + 1);
    l->strokeWidth = 1.5;
    l->stroke = t->fill;
    return g;
}

} // namespace

void TitleScreen::loadContact() {
    const double W = renderer().contentWidth(), H = renderer().contentHeight();
    groupContact = newGroup(&composer().stage());
    groupContact->name = "groupContact";
    headerContact = newText(groupContact.get(), ::Text::D().words("help") + " / " + ::Text::D().words("contact"), W / 2, 0, font(), 15);
    headerContact->name = "headerContact";
    headerContact->y = headerContact->height() / 2 + 20;
    const double top = headerContact->height() + 20 + 20, viewH = H - 120;
    const double linkY = top + viewH + 12;
    // A shade under the white heading, text and links, from the heading down to the links' line, so they
    // read over the sand of the backdrop too.
    const double shadeTop = headerContact->y - headerContact->height() / 2 - 6, shadeBottom = linkY + headerContact->height() / 2 + 8;
    auto shade = newRect(groupContact.get(), W / 2, (shadeTop + shadeBottom) / 2, W / 2 + 16, shadeBottom - shadeTop);
    shade->name = "contactShade";
    shade->fill = Color{0, 0, 0, 0.45};
    shade->toBack();
    scrollContact = newScrollView(groupContact.get(), W / 4, top, W / 2, viewH);
    scrollContact->name = "Contact-text-scroll";
    bodyContactTxt = newText(scrollContact->content.get(), ::Text::D().longText("TitleScreenContact"), 0, 0, font(), 15);
    bodyContactTxt->name = "bodyContactTxt";
    bodyContactTxt->anchorX = bodyContactTxt->anchorY = 0;
    bodyContactTxt->wrapWidth = W / 2 - 20;
    bodyContactTxt->align = "left";
    Tools::PressControl::attach(bodyContactTxt, Tools::PressControl::Options().scrollIn(scrollContact));

    const double textWidth = bodyContactTxt->wrapWidth;
    footerContactEmail = linkGroup(*groupContact, ::Text::D().words("e-mail"), "footerContactEmail");
    footerContactEmail->x = W / 2 + textWidth / 2 - footerContactEmail->width() / 2;
    footerContactEmail->y = linkY;
    footerContactFaq = linkGroup(*groupContact, ::Text::D().words("faq"), "footerContactFaq");
    footerContactFaq->x = W / 2 - textWidth / 2 + footerContactFaq->width() / 2;
    footerContactFaq->y = linkY;

    mailLink_ = std::make_unique<MailLink>();
    mailLink_->attach(footerContactEmail, [this] { playSound("click"); });
    Tools::PressControl::attach(footerContactFaq, Tools::PressControl::Options().release([this] {
        const std::string url = faqAddress();
        if (url.empty()) return;
        playSound("click");
        device().openURL(url);
    }));
    backFooter(*groupContact, [this] {
        menuReturnTransition();
        hideContact();
        scene.subScene.clear();
    });
}

} // namespace Script::Game
