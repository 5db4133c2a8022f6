#include "aboutfrm.h"

#include <QLabel>

aboutfrm::aboutfrm(QWidget *parent)
    : AboutBox(DefaultAboutContacts(), parent)
{
    makeWebLink(Label1());
    makeWebLink(Label4());
    setBackgroundOpensWeb(true);
}
