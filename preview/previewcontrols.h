// The plain controls the preview window needs besides the platform's: a
// one-line edit (also with a length limit for the zoom step), a check box and
// a scroll area whose first child control is what it scrolls.
#pragma once

#include "platform/control.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>

class TEdit : public QLineEdit, public TControl {
    Q_OBJECT
    KDL_CONTROL
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
public:
    explicit TEdit(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    int MaxLength() const { return maxLength(); }
    void SetMaxLength(int n) { setMaxLength(n > 0 ? n : 32767); }
    // Whether the user changed the text since it was last set by the program.
    bool Modified() const { return isModified(); }

signals:
    void OnChange();
    void OnKeyUp(int key);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};

class TMaskEdit : public TEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr) : TEdit(parent) {}
};

class TCheckBox : public QCheckBox, public TControl {
    Q_OBJECT
    KDL_CONTROL
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
    explicit TCheckBox(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Checked() const { return isChecked(); }
    // Setting the state from the program raises OnClick too, as a click does.
    void SetChecked(bool on);
};

class TScrollBox : public QScrollArea, public TControl {
    Q_OBJECT
    KDL_CONTROL
public:
    explicit TScrollBox(QWidget* parent = nullptr);
    // Sets both scroll ranges (0: no scrolling) and sizes the content to them.
    void SetRanges(int horizontal, int vertical);

protected:
    void AfterLoad() override;
};

void registerPreviewControls();
