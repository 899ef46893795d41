// TGradientCaption: the painted title bar of a form. It hooks the form's
// events: before the form paints its frame it takes the title bar out of the
// area to paint, and afterwards paints there itself a colour gradient from
// StartColor to the desktop's caption colour with a row of text pieces, each
// in its own font and colour, dropping pieces when the bar is too narrow.
// Inactive windows show the pieces in their inactive colours. A right click
// in the frame shows PopupMenu. Active False gives the form its plain title
// bar back.
#pragma once

#include "controls/windowhook.h"
#include "platform/components.h"
#include "platform/menuitems.h"
#include "platform/types.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <memory>
#include <optional>
#include <vector>

class TCaptionPieceList;
class TForm;
class TGradientCaption;

// One text piece of the title bar.
class TCaptionPiece {
public:
    explicit TCaptionPiece(TCaptionPieceList* list);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // The piece's own font; setting it clears ParentFont.
    FontSpec Font() const { return font_; }
    void SetFont(const FontSpec& font);
    // Whether the piece uses the caption's Font; turning it on copies that font.
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on);
    TColor InactiveColor() const { return inactiveColor_; }
    void SetInactiveColor(TColor color);
    // The piece and the next one are dropped (or cut) together.
    bool GlueNext() const { return glueNext_; }
    void SetGlueNext(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);

    // The font the piece is drawn in and its text width there (kept until they change).
    const QFont& DrawFont() const;
    const QFontMetrics& Metrics() const;
    int TextWidth() const;

private:
    friend class TGradientCaption;
    void changed();
    void fontChanged();

    TCaptionPieceList* list_;
    QString caption_;
    FontSpec font_;
    bool parentFont_ = true;
    TColor inactiveColor_ = clInactiveCaptionText;
    bool glueNext_ = false;
    bool visible_ = true;
    mutable std::optional<QFont> qfont_;
    mutable std::optional<QFontMetrics> metrics_;
    mutable int width_ = -1;
};

// The pieces of one caption, in order.
class TCaptionPieceList {
public:
    explicit TCaptionPieceList(TGradientCaption* owner) : owner_(owner) {}
    TGradientCaption* Owner() const { return owner_; }
    int Count() const { return int(items_.size()); }
    TCaptionPiece* Items(int index) const { return items_.at(size_t(index)).get(); }
    TCaptionPiece* Add();
    void Delete(int index);
    void Clear();

private:
    friend class TCaptionPiece;
    void changed(TCaptionPiece* piece);
    TGradientCaption* owner_;
    std::vector<std::unique_ptr<TCaptionPiece>> items_;
};

// A text the title bar drew: where, in which colour (bitmap coordinates).
struct TCaptionRun {
    QString text;
    int x = 0;
    QColor color;
};

class TGradientCaption : public QObject, public LoadedNotify {
    Q_OBJECT
public:
    enum THideDirection { hdLeftToRight, hdRightToLeft };
    Q_ENUM(THideDirection)

    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    // The pieces: [{"Caption", "Font", "ParentFont", "InactiveColor", "GlueNext", "Visible"}, ...];
    // a piece without "Font" uses the caption's Font.
    Q_PROPERTY(QJsonArray Captions READ CaptionsJson WRITE SetCaptionsJson)
    Q_PROPERTY(bool DefaultFont READ DefaultFont WRITE SetDefaultFont)
    Q_PROPERTY(QString FormCaption READ FormCaption WRITE SetFormCaption)
    Q_PROPERTY(uint FontInactiveColor READ FontInactiveColor WRITE SetFontInactiveColor)
    Q_PROPERTY(FontSpec Font READ Font WRITE SetFont)
    Q_PROPERTY(bool GradientActive READ GradientActive WRITE SetGradientActive)
    Q_PROPERTY(bool GradientInactive READ GradientInactive WRITE SetGradientInactive)
    Q_PROPERTY(int GradientSteps READ GradientSteps WRITE SetGradientSteps)
    Q_PROPERTY(THideDirection HideDirection READ HideDirection WRITE SetHideDirection)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(uint StartColor READ StartColor WRITE SetStartColor)

    explicit TGradientCaption(QObject* owner = nullptr);
    ~TGradientCaption() override;

    bool Active() const { return active_; }
    void SetActive(bool on);
    TCaptionPieceList* Captions() { return &captions_; }
    QJsonArray CaptionsJson() const;
    void SetCaptionsJson(const QJsonArray& pieces);
    bool DefaultFont() const { return defaultFont_; }
    void SetDefaultFont(bool on);
    QString FormCaption() const { return formCaption_; }
    void SetFormCaption(const QString& caption);
    TColor FontInactiveColor() const { return fontInactiveColor_; }
    void SetFontInactiveColor(TColor color);
    FontSpec Font() const { return font_; }
    void SetFont(const FontSpec& font);
    bool GradientActive() const { return gradientActive_; }
    void SetGradientActive(bool on);
    bool GradientInactive() const { return gradientInactive_; }
    void SetGradientInactive(bool on);
    int GradientSteps() const { return gradientSteps_; }
    void SetGradientSteps(int steps);
    THideDirection HideDirection() const { return hideDirection_; }
    void SetHideDirection(THideDirection direction);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    TColor StartColor() const { return startColor_; }
    void SetStartColor(TColor color);

    // Hooks or unhooks the form as Active says and has the title bar painted again.
    void UpdateCaption();
    // The part of the title bar the caption paints, in form coordinates: the
    // bar without its buttons. Empty when the form has no title bar.
    QRect CaptionRect() const;
    // Composes the title bar as it is painted now, the size of CaptionRect().
    const QImage& ComposeTitleBar();
    // The texts the last composed title bar shows, left to right.
    const QList<TCaptionRun>& LastRuns() const { return runs_; }
    // Whether the caption draws the form's title bar now (Active, on a form with a frame of its own).
    bool EffectivelyActive() const;
    // Whether the form is the active window, as the caption last learned it.
    bool WindowActive() const { return windowActive_; }
    // The text of the visible pieces and FormCaption, as a screen reader reads the title.
    QString Text() const;

    void Loading() override { loading_ = true; }
    void Loaded() override;

signals:
    void OnActivate();
    void OnDeactivate();

private:
    friend class TCaptionPieceList;
    friend class TCaptionPiece;
    struct Layout;
    void pieceChanged(TCaptionPiece* piece, bool inactiveColourOnly);
    void applyDefaultFont();
    void repaint();
    void beforeMessage(TWindowHook*, QEvent* message, bool* handled);
    void afterMessage(TWindowHook*, QEvent* message, bool* handled);
    void paintTitleBar(QPainter& painter);
    void layOutPieces(QPainter& p, int left, int right, int height);
    const QFont& drawFont() const;
    const QFontMetrics& metrics() const;
    bool gradientInUse() const { return windowActive_ ? gradientActive_ : gradientInactive_; }

    TForm* form_ = nullptr;
    TWindowHook* hook_;
    TCaptionPieceList captions_{this};
    bool active_ = true;
    bool defaultFont_ = true;
    QString formCaption_;
    TColor fontInactiveColor_ = clInactiveCaptionText;
    FontSpec font_;
    bool gradientActive_ = true;
    bool gradientInactive_ = false;
    int gradientSteps_ = 64;
    THideDirection hideDirection_ = hdLeftToRight;
    QPointer<TPopupMenu> popupMenu_;
    TColor startColor_ = clWindowText;

    bool loading_ = false;
    bool destroying_ = false;
    bool windowActive_ = false;
    QRegion savedUpdate_;
    bool substituted_ = false;
    bool rightClickPending_ = false;
    QImage bitmap_;
    QList<TCaptionRun> runs_;
    mutable std::optional<QFont> qfont_;
    mutable std::optional<QFontMetrics> metrics_;
};
