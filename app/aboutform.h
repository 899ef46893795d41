// The About window: the program's banner, a picture, the author and his mail
// link, a close button, and a hidden message behind the little π in the
// corner. Created hidden at start-up and shown modally on demand.
#pragma once

#include "platform/tform.h"

class TForm2 : public TForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // The About window of the running program, or null before it is created.
    static TForm2* Instance();
    // Shows the window modally and hides it again afterwards, also when an
    // exception leaves the modal loop.
    void ShowAbout();

public slots:
    void BitBtn1Click();
    void Label3MouseDown(kdl::TMouseButton button, kdl::TShiftState shift, int x, int y);
};
