// The application as a whole: its name and its language.
#pragma once

class QApplication;

namespace brenvik {

// Names the application and loads Qt's Croatian translations (the system's Qt translations
// package), so that standard dialogs, context menus and buttons speak Croatian. The translator
// belongs to App. False when the translations are not installed; the program then runs with
// Qt's own English texts.
bool SetupApplication(QApplication& App);

} // namespace brenvik
