#pragma once

#include "model/Device.h"

#include <QLocale>

#include <gtest/gtest.h>

// The decisions of the screens without a window or a device: the sample indicator's description
// current, the English texts loaded and numbers in the C locale, which is undone afterwards.
class SampleDescriptionTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static Device Current();
    // Another description of data/descriptors/ current instead.
    static void UseDescription(const char* path);

private:
    QLocale locale_;
};
