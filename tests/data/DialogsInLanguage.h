#pragma once
// A test run once in each language (its parameter, "0" to "2"), with the text
// selectors and the dialog table built in that language; English after it.
#include <gtest/gtest.h>

#include <string>

#include "Script/Globals.h"
#include "Text/Dialogs.h"
#include "Text/Localized.h"

class DialogsInLanguage : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { use(GetParam()); }
    void TearDown() override { use("1"); }
    static void use(const std::string& code) {
        Script::lang = code;
        Text::resetTextSelectors();
        Text::Dialogs::reset();
    }
};
