// The error box a failed command raises shows its message and its button: read from the
// box's own window, the part beside the icon where the message stands and the lower part
// where the button stands each hold more than one colour, and Return then closes the box.

#include "program_on_desktop.h"
#include "window_image.h"

namespace tolvek::test {
namespace {

class ErrorBoxPaint : public ProgramOnDesktop {};

// The message's part of the box: the upper half right of its first third, where the icon
// stands; and the button's part: the lower half.
PixelRect MessagePart(const WindowImage& box) {
    return {box.width / 3, 0, box.width - box.width / 3, box.height / 2};
}
PixelRect ButtonPart(const WindowImage& box) {
    return {0, box.height / 2, box.width, box.height - box.height / 2};
}

TEST_F(ErrorBoxPaint, ShowsTheMessageAndTheButton) {
    if (const auto missing = MissingPrograms({"xwd"}); !missing.empty()) {
        GTEST_SKIP() << "reading a window's pixels needs xwd";
    }
    session_->Click(window_, kStringInWave.x, kStringInWave.y);
    const auto dialog = WaitForSecondWindow();
    ASSERT_TRUE(dialog) << "no dialog opened";
    ASSERT_EQ(dialog->name, "Speichern");
    session_->Key("ctrl+a");
    session_->Type(folder_.File("fehlt/zeichen.wav"));
    session_->Key("Return");
    ASSERT_TRUE(WaitUntilClosed(*dialog));
    const auto box = WaitForSecondWindow();
    ASSERT_TRUE(box) << "no error box";
    ASSERT_EQ(box->name, "tolvek");

    std::optional<WindowImage> image;
    const bool painted = WaitUntil(
        [&] {
            image = CaptureWindow(*session_, *box);
            return image && image->ColoursIn(MessagePart(*image)) > 1 &&
                   image->ColoursIn(ButtonPart(*image)) > 1;
        },
        kPatience);
    ASSERT_TRUE(image) << "the box's window could not be read";
    EXPECT_TRUE(painted) << "the " << image->width << " x " << image->height
                         << " box shows one colour where its message or its button stands: "
                         << image->ColoursIn(MessagePart(*image)) << " and "
                         << image->ColoursIn(ButtonPart(*image)) << " colours";

    session_->Key("Return");
    EXPECT_TRUE(WaitUntilClosed(*box)) << "Return did not close the box";
}

}  // namespace
}  // namespace tolvek::test
