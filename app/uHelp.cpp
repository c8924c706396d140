// The user manual in a help viewer: links within it followed, the window left usable beside it.
#include "app/uHelp.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace brenvik {

THelpViewer::THelpViewer(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Brenvik - Priručnik"));
    setModal(false);
    resize(760, 640);
    auto* layout = new QVBoxLayout(this);
    Browser = new QTextBrowser(this);
    Browser->setOpenExternalLinks(true);
    Browser->setSource(QUrl(QString::fromLatin1(ManualUrl)));
    layout->addWidget(Browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Zatvori"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

} // namespace brenvik
