#include "platform/graphics.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QGuiApplication>

namespace {
// Classic desktop defaults, used where the application palette has no match.
constexpr QRgb kClassic[] = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
    0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, 0x000000, 0xC0C0C0,
    0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000, 0xFFFFE1, 0xB5B5B5, 0x0000FF, 0x1084D0, 0xB5B5B5};

const QHash<QString, TColor>& namedColors() {
    static const QHash<QString, TColor> names = [] {
        QHash<QString, TColor> h{{"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},
                                 {"clOlive", clOlive}, {"clNavy", clNavy},     {"clPurple", clPurple},
                                 {"clTeal", clTeal},   {"clGray", clGray},     {"clSilver", clSilver},
                                 {"clRed", clRed},     {"clLime", clLime},     {"clYellow", clYellow},
                                 {"clBlue", clBlue},   {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
                                 {"clWhite", clWhite}};
        const char* sys[] = {"clScrollBar", "clBackground", "clActiveCaption", "clInactiveCaption", "clMenu",
                             "clWindow", "clWindowFrame", "clMenuText", "clWindowText", "clCaptionText",
                             "clActiveBorder", "clInactiveBorder", "clAppWorkSpace", "clHighlight",
                             "clHighlightText", "clBtnFace", "clBtnShadow", "clGrayText", "clBtnText",
                             "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow", "cl3DLight",
                             "clInfoText", "clInfoBk"};
        for (int i = 0; i < int(std::size(sys)); ++i)
            h.insert(QString::fromLatin1(sys[i]), 0x80000000u + TColor(i));
        h.insert("clHotLight", 0x80000000u + 26);
        h.insert("clGradientActiveCaption", 0x80000000u + 27);
        h.insert("clGradientInactiveCaption", 0x80000000u + 28);
        return h;
    }();
    return names;
}
} // namespace

QColor systemColor(int index) {
    if (index < 0 || index >= int(std::size(kClassic)))
        return Qt::black;
    if (qApp && qobject_cast<QApplication*>(qApp)) {
        const QPalette pal = QApplication::palette();
        switch (index) {
        case SysColor::Window: return pal.color(QPalette::Active, QPalette::Base);
        case SysColor::WindowText: return pal.color(QPalette::Active, QPalette::Text);
        case SysColor::Highlight: return pal.color(QPalette::Active, QPalette::Highlight);
        case SysColor::HighlightText: return pal.color(QPalette::Active, QPalette::HighlightedText);
        case SysColor::BtnFace: return pal.color(QPalette::Active, QPalette::Button);
        case SysColor::BtnText: return pal.color(QPalette::Active, QPalette::ButtonText);
        default: break;
        }
    }
    return QColor::fromRgb(kClassic[index]);
}

int systemMetric(Metric metric) {
    switch (metric) {
    case Metric::ScreenWidth:
    case Metric::ScreenHeight: {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(800, 600);
        return metric == Metric::ScreenWidth ? size.width() : size.height();
    }
    case Metric::CaptionHeight: return 19;
    case Metric::SmallCaptionHeight: return 15;
    case Metric::MenuHeight: return 19;
    case Metric::FrameWidth:
    case Metric::FrameHeight: return 4;
    case Metric::DialogFrameWidth:
    case Metric::DialogFrameHeight: return 3;
    case Metric::BorderWidth:
    case Metric::BorderHeight: return 1;
    case Metric::EdgeWidth:
    case Metric::EdgeHeight: return 2;
    case Metric::IconWidth:
    case Metric::IconHeight: return 32;
    case Metric::SmallIconWidth:
    case Metric::SmallIconHeight: return 16;
    case Metric::CaptionButtonWidth:
    case Metric::CaptionButtonHeight: return 18;
    case Metric::SmallCaptionButtonWidth:
    case Metric::SmallCaptionButtonHeight: return 14;
    case Metric::VScrollWidth:
    case Metric::HScrollHeight: return 16;
    }
    return 0;
}

FontSpec captionFont(bool small) {
    FontSpec f;
    f.name = QStringLiteral("MS Sans Serif");
    f.height = -11;
    f.bold = !small;
    f.color = 0x80000000u + SysColor::CaptionText;
    return f;
}

QColor resolveColor(TColor color) {
    if (color & 0x80000000u)
        return systemColor(int(color & 0xFF));
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

bool parseColor(const QString& text, TColor* color) {
    const auto& names = namedColors();
    if (auto it = names.find(text); it != names.end()) {
        *color = *it;
        return true;
    }
    if (text.startsWith('#') && text.size() == 7) {
        bool ok = false;
        const uint rgb = text.mid(1).toUInt(&ok, 16);
        if (!ok)
            return false;
        *color = rgbColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
        return true;
    }
    bool ok = false;
    const qulonglong value = text.startsWith("0x") ? text.mid(2).toULongLong(&ok, 16) : text.toULongLong(&ok, 10);
    if (ok && value <= 0xFFFFFFFFull) {
        *color = TColor(value);
        return true;
    }
    return false;
}

QFont makeFont(const FontSpec& spec) {
    QFont font(spec.name);
    if (spec.height < 0)
        font.setPixelSize(-spec.height);
    else if (spec.height > 0)
        font.setPointSize(spec.height);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

void registerFontSubstitutions() {
    // Metric-compatible faces for the names the layouts and documents use.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Sans Serif"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
}

QPixmap loadBitmapResource(const QString& name) {
    const QString path = QStringLiteral(":/bitmaps/") + name;
    if (!QFile::exists(path))
        return {};
    return QPixmap(path);
}

bool bitmapResourceExists(const QString& name) { return QFile::exists(QStringLiteral(":/bitmaps/") + name); }

QPixmap keyedByLowerLeft(const QPixmap& picture) {
    if (picture.isNull())
        return picture;
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == (key | 0xFF000000u))
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}
