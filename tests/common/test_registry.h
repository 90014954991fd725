#pragma once
// One executable per area runs every test class of that area: each class registers itself
// with OSTRELLE_REGISTER_TEST(ClassName) in its own .cpp file.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace ostrelle::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

std::vector<TestFactory> &registry();

struct Registrar {
    explicit Registrar(TestFactory factory) { registry().push_back(std::move(factory)); }
};

// A copy of the fixture folder `name` in `target`; tests never open the fixture in place.
bool copyFixture(const QString &name, const QString &target);
QString fixturePath(const QString &name);

} // namespace ostrelle::test

#define OSTRELLE_REGISTER_TEST(Class)                                                               \
    static ::ostrelle::test::Registrar ostrelleRegistrar_##Class(                                   \
        [] { return std::unique_ptr<QObject>(new Class); });
