#pragma once
// The card album's figures go to FeatureStats (feature "album") and its
// buttons to BotChoices, so a headless run sees and answers them.

void InstallCardStatsSink();
