// The line the workspace shows when a delivery was not recorded.
import type { DeliveryAnswer } from "../records/run_stage";

export const offlineMessage =
  "Your files are ready, but this computer couldn't reach Verdane to record the delivery. Check the connection, then choose Try again.";
export const notRecordedMessage = "Your files are ready, but the delivery wasn't recorded. Choose Try again.";

export function pendingMessage(answer: DeliveryAnswer): string {
  return answer.reason === "offline" || answer.status === 0 ? offlineMessage : notRecordedMessage;
}
