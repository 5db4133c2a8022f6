#pragma once

#include <AboutBox.h>

// The client's about box: besides the address lines, the organisation line,
// the further line and the background open the web page; the support
// numbers are no link.
class aboutfrm : public AboutBox
{
    Q_OBJECT
public:
    explicit aboutfrm(QWidget *parent = nullptr);
};
