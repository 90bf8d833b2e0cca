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

template <class Form>
std::unique_ptr<FormBase> CreateAs(ScreenFlow& flow) {
    return std::make_unique<Form>(flow);
}

struct Makers {
    FormBase& (*load)(ScreenFlow&);
    std::unique_ptr<FormBase> (*create)(ScreenFlow&);
};

template <class Form>
constexpr Makers kMakers{&LoadAs<Form>, &CreateAs<Form>};

const std::map<QString, Makers>& MakersByName() {
    static const std::map<QString, Makers> makers = {
        {"Form1", kMakers<Form1>},   {"Form2", kMakers<Form2>},   {"Form3", kMakers<Form3>},
        {"Form4", kMakers<Form4>},   {"Form5", kMakers<Form5>},   {"Form6", kMakers<Form6>},
        {"Form7", kMakers<Form7>},   {"Form8", kMakers<Form8>},   {"Form9", kMakers<Form9>},
        {"Form10", kMakers<Form10>}, {"Form11", kMakers<Form11>}, {"Form12", kMakers<Form12>},
        {"Form13", kMakers<Form13>}, {"Form14", kMakers<Form14>}};
    return makers;
}

}  // namespace

QStringList AllWindowNames() {
    QStringList names;
    for (int i = 1; i <= 14; ++i) names << QStringLiteral("Form%1").arg(i);
    return names;
}

FormBase& LoadWindowNamed(ScreenFlow& flow, const QString& name) {
    return MakersByName().at(name).load(flow);
}

std::unique_ptr<FormBase> CreateWindowNamed(ScreenFlow& flow, const QString& name) {
    return MakersByName().at(name).create(flow);
}

}  // namespace kivora
