// Fonts and thumbs: the read-outs' fallback family is one the font database reports as
// fixed-pitch, every slider's thumb is 20 pixels long, and a window larger than its
// screen is moved and sized to fit it.

#include <QFontDatabase>
#include <QFontInfo>
#include <QStyleOptionSlider>

#include "ui/screen_fit.h"
#include "ui/window_fonts.h"
#include "window_driver.h"

namespace tolvek::test {
namespace {

// The first list is searched in order, then the second. "monospace" fails the predicate and is
// passed over in both calls; in the second call "DejaVu Sans" fails too, which leaves "Nimbus Mono
// PS".
TEST(FixedPitchFamily, SkipsAGenericNameThatStandsForAProportionalFamily) {
    // Stands in for the font database, so the result does not depend on the fonts installed.
    const auto is_fixed = [](const QString& family) {
        return family == "DejaVu Sans Mono" || family == "Nimbus Mono PS";
    };
    EXPECT_EQ(FixedPitchFamily({"monospace", "DejaVu Sans Mono"}, {"Nimbus Mono PS"}, is_fixed),
              "DejaVu Sans Mono");
    EXPECT_EQ(FixedPitchFamily({"monospace"}, {"DejaVu Sans", "Nimbus Mono PS"}, is_fixed),
              "Nimbus Mono PS");
}

TEST_F(WindowTest, ReadoutsUseAFamilyTheFontDatabaseReportsAsFixedPitch) {
    for (const QLabel* const readout : {form.Label5, form.Label6, form.Label8}) {
        // QFontInfo gives the family actually used for drawing, which can differ from the one the
        // font asks for.
        const QString family = QFontInfo(readout->font()).family();
        EXPECT_TRUE(QFontDatabase::isFixedPitch(family))
            << readout->objectName().toStdString() << ": " << family.toStdString();
    }
}

TEST_F(WindowTest, EverySlidersThumbIs20PixelsLong) {
    for (QSlider* const slider : {form.TrackBar1, form.TrackBar2, form.TrackBar3, form.TrackBar4}) {
        // Filled by hand because QSlider's own initStyleOption is protected. The style works out
        // the thumb from these values.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.tickPosition = slider->tickPosition();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        const QRect thumb = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                            QStyle::SC_SliderHandle, slider);
        EXPECT_EQ(thumb.height(), 20) << slider->objectName().toStdString();
    }
}

// In the first case 166 + 611 passes the right edge at 640, so x becomes 640 - 611 = 29; the
// height of 600 is cut to 512, which leaves only y = 0. A frame that already fits stays unchanged.
TEST(FitIntoScreen, MovesAndIfNeedBeShrinksAFrameOntoTheScreen) {
    const QRect screen(0, 0, 640, 512);  // 1280 x 1024 at a scale factor of 2
    const struct {
        QRect frame, fitted;
    } cases[] = {
        {{166, 117, 611, 600}, {29, 0, 611, 512}}, {{166, 117, 300, 200}, {166, 117, 300, 200}},
        {{-50, -20, 300, 200}, {0, 0, 300, 200}},  {{500, 400, 300, 200}, {340, 312, 300, 200}},
        {{0, 0, 700, 600}, {0, 0, 640, 512}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitIntoScreen(c.frame, screen), c.fitted);
    }
    // A screen that does not start at 0, 0: x rises from 100 to its left edge at 1280, while y =
    // 100 already lies within 24 to 768 and stays.
    EXPECT_EQ(FitIntoScreen({100, 100, 300, 200}, {1280, 24, 1024, 744}),
              QRect(1280, 100, 300, 200));
}

}  // namespace
}  // namespace tolvek::test
