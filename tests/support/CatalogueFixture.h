#pragma once

#include "store/LinkTable.h"
#include "store/MDatos.h"

#include "FakePlatform.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

// A catalogue of its own in a temporary folder, on the fake platform, for tests that store links.
class CatalogueFixture : public ::testing::Test
{
protected:
    qint64 add(QStringView title, QStringView address, QStringView group = {}, QStringView priority = u"000",
        bool favourite = false)
    {
        Link link;
        link.titulo = title.toString();
        link.direccion = address.toString();
        link.codgrupo = group.toString();
        link.prioridad = priority.toString();
        link.tipo = favourite ? QStringLiteral("F") : QString();
        link.nicono = 1;
        return md.PostDireccion(link);
    }

    TempFolder folder;
    FakePlatform platform;
    TMD md {platform, folder.path()};
};
