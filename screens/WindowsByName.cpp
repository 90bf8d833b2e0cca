#include "screens/WindowsByName.h"

#include <map>

#include "screens/Form1.h"
#include "screens/Form10.h"
#include "screens/Form11.h"
#include "screens/Form12.h"
#include "screens/Form13.h"
#include "screens/Form14.h"
#include "screens/Form2.h"
#include "screens/Form3.h"
#include "screens/Form4.h"
#include "screens/Form5.h"
#include "screens/Form6.h"
#include "screens/Form7.h"
#include "screens/Form8.h"
#include "screens/Form9.h"
#include "screens/ScreenFlow.h"

namespace kivora {
namespace {

template <class Form>
FormBase& LoadAs(ScreenFlow& flow) {
    return flow.Load<Form>();
}

using Loader = FormBase& (*)(ScreenFlow&);

const std::map<QString, Loader>& Loaders() {
    static const std::map<QString, Loader> loaders = {
        {"Form1", &LoadAs<Form1>},   {"Form2", &LoadAs<Form2>},   {"Form3", &LoadAs<Form3>},
        {"Form4", &LoadAs<Form4>},   {"Form5", &LoadAs<Form5>},   {"Form6", &LoadAs<Form6>},
        {"Form7", &LoadAs<Form7>},   {"Form8", &LoadAs<Form8>},   {"Form9", &LoadAs<Form9>},
        {"Form10", &LoadAs<Form10>}, {"Form11", &LoadAs<Form11>}, {"Form12", &LoadAs<Form12>},
        {"Form13", &LoadAs<Form13>}, {"Form14", &LoadAs<Form14>}};
    return loaders;
}

}  // namespace

QStringList AllWindowNames() {
    QStringList names;
    for (int i = 1; i <= 14; ++i) names << QStringLiteral("Form%1").arg(i);
    return names;
}

FormBase& LoadWindowNamed(ScreenFlow& flow, const QString& name) {
    return Loaders().at(name)(flow);
}

}  // namespace kivora
