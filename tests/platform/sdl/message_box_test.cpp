/*
 * Checks that MessageBoxA, while boxes are being recorded, returns IDOK without showing anything,
 * keeps its code page 932 text, caption and type, and writes the text to standard error as UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/sdl/message_box.h"
#include "tests/support/test_support.h"

TEST(MessageBox, RecordedWithItsCodePage932TextInsteadOfShown) {
    std::vector<RecordedMessageBox> boxes;
    RecordMessageBoxes(&boxes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "初期化に失敗しました。", nullptr, MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "すでに起動しています。", "Moonwhistle", MB_OK), IDOK);
    const std::string err = testing::internal::GetCapturedStderr();
    // Recording stops before the local vector it points at goes out of scope.
    RecordMessageBoxes(nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, IconvToCp932(reinterpret_cast<const char*>(u8"初期化に失敗しました。")));
    // A null caption is recorded as absent.
    EXPECT_FALSE(boxes[0].hasCaption);
    EXPECT_EQ(boxes[1].caption, "Moonwhistle");
    EXPECT_TRUE(boxes[1].hasCaption);
    EXPECT_EQ(boxes[1].type, MB_OK);
    // Standard error gets the text as UTF-8, with the default caption where none was given.
    EXPECT_NE(err.find(reinterpret_cast<const char*>(u8"Error: 初期化に失敗しました。")), std::string::npos);
    EXPECT_NE(err.find(reinterpret_cast<const char*>(u8"Moonwhistle: すでに起動しています。")), std::string::npos);
}
