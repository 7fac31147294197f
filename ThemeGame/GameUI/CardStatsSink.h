#pragma once
// The card album's buttons go to BotChoices, so a headless player answers them.

void InstallCardStatsSink();
